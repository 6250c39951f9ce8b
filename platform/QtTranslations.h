// Qt's own texts (the standard Yes / No / OK / Cancel buttons, the file dialogs) in the language of
// g_nLanguage at the moment each text is made: Chinese from Qt's translation catalogue, English as Qt has it.
#pragma once

#include <QTranslator>

#include <memory>

class CQtTranslations final : public QTranslator
{
    Q_OBJECT
public:
    // Reads Qt's Chinese catalogue from Qt's translations folder; false when it is not there.
    bool Load();

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    QTranslator m_chinese;
};

// Loads the catalogue and installs it in the running application; it stays installed while the returned
// object lives. Without the catalogue Qt's texts stay English (a note goes to the log).
std::unique_ptr<CQtTranslations> InstallQtTranslations();
