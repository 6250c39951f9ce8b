// An empty page the container keeps with its pages but never shows.
#pragma once

#include "tabpages/BlockPage.h"

class CVeltroGainDlg : public CBlockPage
{
    Q_OBJECT
public:
    using CBlockPage::CBlockPage;
};
