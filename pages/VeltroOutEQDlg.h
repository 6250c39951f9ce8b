// Output EQ page, one dialog for the eight outputs (channel 0-7). Its controls come with the output-page
// work; this is the page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CVeltroOutEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroOutEQDlg(QWidget* parent = nullptr);

protected:
    int BackgroundId() const override;
};
