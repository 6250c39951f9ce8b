// Common ground of the tabbed block pages: a live page on the plain dialog face.
#pragma once

#include "pages/LivePage.h"

class CBlockPage : public CLivePage
{
    Q_OBJECT
public:
    using CLivePage::CLivePage;

protected:
    int BackgroundId() const override { return 0; }
};
