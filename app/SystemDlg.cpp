/*
 * Lets the user pick a preset group from a fixed two-column list and either recall it from the
 * processor or store the current program into it, depending on the mode given at construction. The
 * constructor builds the controls, InitList fills the rows and picks row 0, and the list's
 * selection signals keep m_nSelected and the name shown above the list in step. Call and Save both
 * refresh that selection, fall back to row 0 when none is selected, only show a message while
 * offline, and otherwise hand the group number from GroupOfRow to the view before closing the
 * dialog.
 */
#include "app/SystemDlg.h"

#include "app/AudioView.h"
#include "controls/EnglishEdit.h"
#include "controls/FontStatic.h"
#include "model/SystemTables.h"
#include "pages/VeltroDlg.h"
#include "platform/Color.h"
#include "platform/CtrlId.h"
#include "platform/DialogKeys.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr DluFont kFont = DluFont::Other;

struct GroupName
{
    const char* english;
    const char* chinese;
};
// By list index: the system groups 11-20, then the user groups 1-10.
constexpr GroupName kGroupNames[CSystemDlg::kGroupCount] = {
    {"Cinema SROOM", "电影小房"},
    {"Cinema MROOM", "电影中房"},
    {"Cinema BROOM", "电影大房"},
    {"Cinema BHALL", "电影大厅"},
    {"Cinema LOCAL", "电影广场"},
    {"KTV SROOM", "KTV小房"},
    {"KTV MROOM", "KTV中房"},
    {"KTV BROOM", "KTV大房"},
    {"KTV BHALL", "KTV大厅"},
    {"KTV LOCAL", "KTV现场"},
    {"KTV.1", "KTV.1"},
    {"KTV.2", "KTV.2"},
    {"Cinema.1", "电影.1"},
    {"Cinema.2", "电影.2"},
    {"play", "play"},
    {"TV", "电视"},
    {"Game", "游戏"},
    {"User.1", "USER.1"},
    {"User.2", "USER.2"},
    {"User.3", "USER.3"},
};
// The count of system groups, which lead the name table and fill call mode's first ten rows.
constexpr int kSystemGroups = 10; // rows 0-9 of call mode
// The longest text the group name edit holds.
constexpr int kNameLimit = 15;

// Call mode shows all twenty names in table order; save mode the user groups, which follow the system ones.
int NameIndex(int mode, int row) { return mode == CSystemDlg::kSave ? kSystemGroups + row : row; }
// The number a row is labelled with.
int RowNumber(int mode, int row) { return mode == CSystemDlg::kSave ? row + 11 : row + 1; }

// With autoDefault and default off, no button becomes the default one, even while it has focus.
QPushButton* MakeButton(QWidget* parent, int id, QRect r)
{
    auto* b = new QPushButton(parent);
    SetCtrlId(b, id);
    b->setGeometry(r);
    // Enter never presses a button of this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// Any mode other than kSave is taken as kCall.
CSystemDlg::CSystemDlg(CAudioView& view, int mode, QWidget* parent)
        : QDialog(parent), m_view(view), m_nMode(mode == kSave ? kSave : kCall)
{
    SetCtrlId(this, 269);
    setFixedSize(DluX(213, kFont), DluY(229, kFont));
    setFont(UiFont(-13));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromColorRef(kDialogFace));
    setPalette(pal);
    setAutoFillBackground(true);

    m_groupLabel = new CFontStatic(this);
    SetCtrlId(m_groupLabel, 2421);
    m_groupLabel->setGeometry(DluRect(11, 7, 33, 11, kFont));
    m_groupLabel->SetFontStyle(QString(), 15, 0x000000, 0);
    m_name = new CEnglishEdit(this);
    SetCtrlId(m_name, 2158);
    m_name->setGeometry(DluRect(47, 7, 159, 12, kFont));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setEnabled(false);
    m_name->setMaxLength(kNameLimit);
    m_list = new QTableWidget(this);
    SetCtrlId(m_list, 2262);
    m_list->setGeometry(DluRect(8, 23, 198, 187, kFont));
    m_call = MakeButton(this, 2166, DluRect(9, 215, 37, 14, kFont));
    m_save = MakeButton(this, 2167, DluRect(62, 215, 37, 14, kFont));
    m_import = MakeButton(this, 2168, DluRect(11, 215, 37, 14, kFont));
    m_export = MakeButton(this, 2169, DluRect(19, 215, 37, 14, kFont));
    m_ok = MakeButton(this, 1945, DluRect(35, 215, 50, 14, kFont));
    // Import, export and OK are created and wired but kept hidden, so only the call or the save
    // button is visible.
    for (QPushButton* hidden : {m_import, m_export, m_ok})
        hidden->hide();

    // Both signals lead to OnListSelect: clicking the row already selected changes no selection,
    // yet still refreshes the shown group.
    connect(m_list, &QTableWidget::cellClicked, this, [this] { OnListSelect(); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { OnListSelect(); });
    connect(m_call, &QPushButton::clicked, this, &CSystemDlg::OnCall);
    connect(m_save, &QPushButton::clicked, this, &CSystemDlg::OnSave);
    connect(m_import, &QPushButton::clicked, this, &CSystemDlg::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CSystemDlg::OnExport);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    InitList();
    (m_nMode == kCall ? m_save : m_call)->hide();
    // InitList has set m_nSelected to 0, so the fields open on the first row.
    ShowGroup(m_nSelected);
}

// Maps a list row to the group number given to the view. Save: row 3 gives group 4. Call: rows 0-9
// give 11-20 and rows 10-19 give 1-10, so row 12 gives group 3, while RowNumber labels that row
// 13.
int CSystemDlg::GroupOfRow(int mode, int row)
{
    if (mode == kSave)
        return row + 1;
    return row >= kSystemGroups ? row - 9 : row + 11;
}

// Save mode skips the ten system names, so save row 0 shows the name at index 10.
QString CSystemDlg::RowName(int mode, int row)
{
    const GroupName& n = kGroupNames[NameIndex(mode, row)];
    return LangText(n.english, n.chinese);
}

// Sets up the table for the current mode and fills it; the cells also lose their editable flag, on
// top of NoEditTriggers.
void CSystemDlg::InitList()
{
    m_list->setColumnCount(2);
    m_list->setHorizontalHeaderLabels({LangText("NO.", "组号"), LangText("Program", "组名")});
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 280);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->verticalHeader()->hide();
    // All twenty rows fit without scrolling.
    m_list->verticalHeader()->setMinimumSectionSize(16);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(16);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The names are the processor's fixed groups: nothing here renames them.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, FromColorRef(0xFFF7F7));
    pal.setColor(QPalette::Text, FromColorRef(0xFF0000));
    m_list->setPalette(pal);

    // Every group in call mode; in save mode only the user groups that follow the ten system ones.
    const int rows = m_nMode == kCall ? kGroupCount : kGroupCount - kSystemGroups;
    m_list->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto* number = new QTableWidgetItem(QString::asprintf("%d", RowNumber(m_nMode, row)));
        auto* name = new QTableWidgetItem(RowName(m_nMode, row));
        for (QTableWidgetItem* item : {number, name}) {
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        m_list->setItem(row, 0, number);
        m_list->setItem(row, 1, name);
    }
    // The name edit only displays the selected group; the constructor has also disabled it.
    m_name->setReadOnly(true);
    // Row 0 is the starting group, though the table holds no selection until the user picks one or
    // an action calls TakeSelection.
    m_nSelected = 0;

    m_call->setText(LangText("Call", "调用"));
    m_save->setText(LangText("Save", "保存"));
    m_import->setText(LangText("Import", "导入"));
    m_export->setText(LangText("Export", "导出"));
    m_ok->setText(LangText("OK", "确定退出"));
    setWindowTitle(LangText("SysData", "系统数据"));
}

// The row must be valid for the mode, since RowName indexes the name table directly.
void CSystemDlg::ShowGroup(int row)
{
    m_groupLabel->SetText(LangText("ID", "组号") + QString::asprintf("%d:", RowNumber(m_nMode, row)));
    m_name->setText(RowName(m_nMode, row));
}

void CSystemDlg::OnListSelect()
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    // With no selection m_nSelected becomes -1 and the fields keep showing the last group.
    m_nSelected = ranges.isEmpty() ? -1 : ranges.front().topRow();
    if (m_nSelected >= 0)
        ShowGroup(m_nSelected);
}

// Gives the row the next action works on; with nothing selected it selects row 0 in the table, so
// the action and the highlighted row agree.
int CSystemDlg::TakeSelection()
{
    OnListSelect();
    if (m_nSelected < 0) {
        m_nSelected = 0;
        m_list->selectRow(0);
        m_list->setCurrentCell(0, 0);
    }
    return m_nSelected;
}

// Recalls the selected group into the processor; offline, only a message is shown and the dialog
// stays open.
void CSystemDlg::OnCall()
{
    const int row = TakeSelection();
    if (!m_view.IsConnected()) {
        MessageBox2(this, CVeltroDlg::kOfflineEnglish, CVeltroDlg::kOfflineChinese);
        return;
    }
    const int group = GroupOfRow(kCall, row);
    const PresetGroupName name = NameOfPresetGroup(group);
    // QString::arg fills the lowest-numbered marker first, so in the Chinese text the number, in
    // %2, comes before the name, in %1.
    const QString english =
        QStringLiteral("You readed the %1 reported %2!").arg(QString::fromUtf8(name.english)).arg(name.number);
    const QString chinese = QStringLiteral("您读取的是第%2组%1!").arg(QString::fromUtf8(name.chinese)).arg(name.number);
    m_view.RecallPreset(group);
    // Said once the processor's program is here, not while it is still on its way.
    m_view.ConfirmRecallWhenLoaded(group, english, chinese);
    // The dialog closes at once; the confirmation comes later through the view.
    accept();
}

// Stores the current program into the selected user group, row 0 being group 1; offline, the
// dialog stays open.
void CSystemDlg::OnSave()
{
    const int row = TakeSelection();
    if (!m_view.IsConnected()) {
        MessageBox2(this, CVeltroDlg::kOfflineEnglish, CVeltroDlg::kOfflineChinese);
        return;
    }
    m_view.StorePreset(GroupOfRow(kSave, row));
    accept();
}

// Import closes the dialog once the view has it in hand; export leaves the dialog open.
void CSystemDlg::OnImport()
{
    m_view.ImportAllPresets();
    accept();
}

void CSystemDlg::OnExport() { m_view.ReadAllPresets(); }

// Keys that TakeDialogKey takes go no further; all others get QDialog's own handling.
void CSystemDlg::keyPressEvent(QKeyEvent* event)
{
    if (!TakeDialogKey(this, event))
        QDialog::keyPressEvent(event);
}
