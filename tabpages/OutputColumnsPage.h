// A block page with one column per output 0-5 (M.L ... S.R): a title, a fader for the first row and an edit
// with its spin for every row, and row labels on the left. Each row reads and writes one value of the
// output's channel object; the pages describe their rows in a table and this class does the rest.
#pragma once

#include "pages/NumEditCodec.h"
#include "platform/Color.h"
#include "tabpages/BlockPage.h"
#include "tabpages/TabText.h"

#include <span>
#include <vector>

class CAudio_OutData;
class CFontStatic;
class CSxGroupBox;
class CValueRow;

// One row of every column: ids of column 0 (column i adds i), the format, and the output's accessors.
struct OutputRowSpec
{
    TextPair label;
    int labelId;
    int editId;
    int spinId;
    int sliderId; // 0: no fader
    NumFormat format;
    int (CAudio_OutData::*get)() const;
    void (CAudio_OutData::*set)(int);
};

struct OutputColumnsSpec
{
    int titleId;
    int groupId;
    COLORREF labelBack;
};

class COutputColumnsPage : public CBlockPage
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 6;

    COutputColumnsPage(std::span<const OutputRowSpec> rows, const OutputColumnsSpec& spec, QWidget* parent);
    ~COutputColumnsPage() override;

    CValueRow& Row(int column, int row) const;
    CFontStatic* Title(int column) const { return m_titles[static_cast<std::size_t>(column)]; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;
    // After a column was loaded, and after the user changed row `row` of it (the value is in the model).
    virtual void ColumnLoaded(int) {}
    virtual void RowChanged(int, int) {}
    CAudio_OutData* Output(int column) const;

private:
    void OnRowChanged(int column, int row, int value);

    std::span<const OutputRowSpec> m_specs;
    OutputColumnsSpec m_spec;
    std::vector<CValueRow*> m_rows; // column-major: column * row count + row
    std::vector<CFontStatic*> m_labels;
    std::vector<CFontStatic*> m_titles;
};
