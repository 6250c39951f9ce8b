// The preset-group dialog: the processor's twenty stored groups (1-10 user, 11-20 system). In call mode the
// user calls any of them; in save mode the processor's current program is saved as one of the ten user
// groups. Buttons 7003 (call) and 7004 (save) of the top bar open it, and the home page's SysData button.
#pragma once

#include <QDialog>
#include <QString>

class CAudioView;
class CEnglishEdit;
class CFontStatic;
class QPushButton;
class QTableWidget;

class CSystemDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode { kCall = 0, kSave = 1 };
    static constexpr int kGroupCount = 20;

    CSystemDlg(CAudioView& view, int mode = kCall, QWidget* parent = nullptr);

    int Mode() const { return m_nMode; }
    int SelectedRow() const { return m_nSelected; }
    // The processor's number of the group a row shows: call mode lists the system groups 11-20 first, then
    // the user groups 1-10; save mode lists the user groups only.
    static int GroupOfRow(int mode, int row);
    // The name of the group a row shows, in the language of the moment.
    static QString RowName(int mode, int row);

    void OnListSelect();
    void OnCall();
    void OnSave();
    void OnImport();
    void OnExport();

    QTableWidget* List() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitList();
    void ShowGroup(int row);
    // The list's first selected row; with none, row 0 is selected and used.
    int TakeSelection();

    CAudioView& m_view;
    int m_nMode;
    int m_nSelected = 0;
    CFontStatic* m_groupLabel = nullptr; // 2421
    CEnglishEdit* m_name = nullptr;      // 2158
    QTableWidget* m_list = nullptr;      // 2262
    QPushButton* m_call = nullptr;       // 2166
    QPushButton* m_save = nullptr;       // 2167
    QPushButton* m_import = nullptr;     // 2168, hidden
    QPushButton* m_export = nullptr;     // 2169, hidden
    QPushButton* m_ok = nullptr;         // 1945, hidden
};
