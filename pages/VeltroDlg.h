// Home page: the block diagram of the processor. Its controls come with the home-page work; this is the
// page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CVeltroDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroDlg(QWidget* parent = nullptr);

protected:
    int BackgroundId() const override;
};
