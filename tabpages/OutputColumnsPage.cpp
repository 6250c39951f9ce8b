/*
 * Builds a grid of six output columns, each with one CValueRow per OutputRowSpec, and row labels
 * down the left. Rows are stored column by column in m_rows. Each spec's get and set member
 * pointers tie its row to a CAudio_OutData value. A refresh reads every value and then calls
 * ColumnLoaded. A user edit writes through set and then calls RowChanged.
 */
#include "tabpages/OutputColumnsPage.h"

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "pages/ValueRow.h"
#include "platform/CtrlId.h"
#include "tabpages/BlockStyle.h"

namespace {

constexpr std::array<TextPair, COutputColumnsPage::kColumnCount> kColumnNames = {{
    {"M.L", "主左"},
    {"M.R", "主右"},
    {"CEN", "中置"},
    {"SUB", "低音"},
    {"S.L", "环左"},
    {"S.R", "环右"},
}};

constexpr int kLabelWidth = 110;
// The first column starts at 134, after the 16-pixel margin, the 110-wide labels and an 8-pixel
// gap.
constexpr int kLeft = 16 + kLabelWidth + 8;
constexpr int kColumn = 140;
constexpr int kTop = 12;
constexpr int kRowPitch = 40;
constexpr int kEditWidth = 92; // the release text is the longest, "32X(3200ms)"

} // namespace

COutputColumnsPage::COutputColumnsPage(std::span<const OutputRowSpec> rows, const OutputColumnsSpec& spec,
                                       QWidget* parent)
        : CBlockPage(parent), m_specs(rows), m_spec(spec)
{
    const SliderLook fader = SliderLook::Vertical();
    const int rowCount = static_cast<int>(rows.size());
    int editTop = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        // Column c starts at 134 + 140c, so column 5 starts at 834.
        const int x = kLeft + c * kColumn;
        auto* group = new CSxGroupBox(this);
        SetCtrlId(group, spec.groupId + c);
        auto* title = new CFontStatic(this);
        SetCtrlId(title, spec.titleId + c);
        title->setGeometry(x + 10, kTop + 14, kColumn - 20, 22);
        m_titles.push_back(title);
        int y = kTop + 44;
        for (int r = 0; r < rowCount; ++r) {
            const OutputRowSpec& s = rows[static_cast<std::size_t>(r)];
            // A sliderId of 0 means the row has no fader.
            const bool hasFader = s.sliderId != 0;
            // Control ids are offset by the column index, so each spec's ids in the six columns
            // are consecutive.
            auto* row = new CValueRow(this, {s.format, s.editId + c, s.spinId + c, hasFader ? s.sliderId + c : 0},
                                      hasFader ? std::optional<SliderLook>(fader) : std::nullopt);
            if (hasFader)
                y = PlaceFader(*row, x, y, kColumn) + 8;
            if (r == 0)
                editTop = y;
            PlaceEditSpin(*row, x, y, kColumn, kEditWidth);
            y += kRowPitch;
            m_rows.push_back(row);
            // Copies c and r into the lambda, so each row reports its own cell.
            connect(row, &CValueRow::valueChanged, this, [this, c, r](int value) { OnRowChanged(c, r, value); });
        }
        // Sized to the column's final y, so the group encloses every row. lower() draws it behind
        // the controls.
        group->setGeometry(x + 4, kTop, kColumn - 8, y - kTop);
        group->lower();
    }
    for (int r = 0; r < rowCount; ++r) {
        auto* label = new CFontStatic(this);
        SetCtrlId(label, rows[static_cast<std::size_t>(r)].labelId);
        // Label r is placed kRowPitch steps below the first row's edit, plus 1 pixel.
        label->setGeometry(16, editTop + r * kRowPitch + 1, kLabelWidth, kLabelHeight);
        m_labels.push_back(label);
    }
}

COutputColumnsPage::~COutputColumnsPage() = default;

CValueRow& COutputColumnsPage::Row(int column, int row) const
{
    // m_rows is stored column by column, so with 3 specs, column 2 row 1 is element 2 × 3 + 1 = 7.
    return *m_rows[static_cast<std::size_t>(column * static_cast<int>(m_specs.size()) + row)];
}

CAudio_OutData* COutputColumnsPage::Output(int column) const
{
    // Null when the page has no data.
    return Data() != nullptr ? Data()->GetOutData(column) : nullptr;
}

void COutputColumnsPage::OnLanguage()
{
    for (std::size_t c = 0; c < m_titles.size(); ++c)
        StyleTitle(m_titles[c], TabText(kColumnNames[c]));
    for (std::size_t r = 0; r < m_labels.size(); ++r)
        StyleLabel(m_labels[r], TabText(m_specs[r].label), m_spec.labelBack);
}

void COutputColumnsPage::OnRefresh()
{
    for (int c = 0; c < kColumnCount; ++c) {
        const CAudio_OutData* out = Output(c);
        for (int r = 0; r < static_cast<int>(m_specs.size()); ++r)
            Row(c, r).SetValue((out->*m_specs[static_cast<std::size_t>(r)].get)());
        ColumnLoaded(c);
    }
}

void COutputColumnsPage::OnRowChanged(int column, int row, int value)
{
    CAudio_OutData* out = Output(column);
    // An edit made while no data is bound is dropped, and no change is reported.
    if (out == nullptr)
        return;
    (out->*m_specs[static_cast<std::size_t>(row)].set)(value);
    RowChanged(column, row);
}
