/*
 * Wraps Qt's Chinese catalogue in a translator that checks g_nLanguage on every lookup, so
 * switching language needs no reinstall.
 */
#include "platform/QtTranslations.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

bool CQtTranslations::Load()
{
    return m_chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString CQtTranslations::translate(const char* context, const char* sourceText, const char* disambiguation, int n) const
{
    // An empty result means no translation, so Qt falls back to its built-in English text.
    if (g_nLanguage == 0)
        return {};
    return m_chinese.translate(context, sourceText, disambiguation, n);
}

bool CQtTranslations::isEmpty() const { return m_chinese.isEmpty(); }

std::unique_ptr<CQtTranslations> InstallQtTranslations()
{
    auto translations = std::make_unique<CQtTranslations>();
    // A failed load still installs the translator; its lookups then find nothing and Qt stays
    // English.
    if (!translations->Load())
        qInfo("Qt's Chinese texts are not installed (qtbase_zh_CN.qm); standard buttons stay English");
    QCoreApplication::installTranslator(translations.get());
    return translations;
}
