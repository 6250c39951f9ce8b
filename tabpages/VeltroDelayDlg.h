// An empty page the container keeps with its pages but never shows.
#pragma once

#include "tabpages/BlockPage.h"

class CVeltroDelayDlg : public CBlockPage
{
    Q_OBJECT
public:
    using CBlockPage::CBlockPage;
};
