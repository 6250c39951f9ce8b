// Input EQ page for Music (inputs A and B, channel 0) and MIC (input C, channel 2). Its controls come with
// the input-page work; this is the page as the main view sees it.
#pragma once

#include "pages/LivePage.h"

class CVeltroInEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroInEQDlg(QWidget* parent = nullptr);

    void SetChineseTexts();
    void SetEnglishTexts();

protected:
    void OnLanguage() override;
    int BackgroundId() const override;
};
