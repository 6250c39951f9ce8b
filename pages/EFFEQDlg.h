// Effect page: the echo/reverb channel with its equaliser. Its controls come with the effect-page work;
// this is the page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CEFFEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CEFFEQDlg(QWidget* parent = nullptr);

protected:
    int BackgroundId() const override;

private:
    // The page keeps the language it was created in.
    const int m_nLanguage;
};
