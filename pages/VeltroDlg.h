// Home page: the block diagram of the processor. Its controls come with the home-page work; this is the
// page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CAudioView;

class CVeltroDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroDlg(QWidget* parent = nullptr);

    void RefreshPage();
    void SetLanguage();

    CAudioView* m_pView = nullptr;

protected:
    int BackgroundId() const override;
};
