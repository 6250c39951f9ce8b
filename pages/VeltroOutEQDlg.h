// Output EQ page, one dialog for the eight outputs (channel 0-7). Its controls come with the output-page
// work; this is the page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CAudio_Data;
struct CPageSelection;

class CVeltroOutEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroOutEQDlg(QWidget* parent = nullptr);

    void RefreshPage();
    void SetLanguage();

    CAudio_Data* m_pAudioData = nullptr;
    CPageSelection* m_pCurPage = nullptr;

protected:
    int BackgroundId() const override;
};
