// "ReNumber Vouchers": gives the documents or vouchers of one kind and one
// prefix new numbers in date order from a start number, optionally under a
// new prefix. "&ReNumber" renumbers the kind of the last "Show List ...".
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QWidget>

class FrmReNumVchr : public QWidget {
    Q_OBJECT
public:
    explicit FrmReNumVchr(AppState& st, QWidget* parent = nullptr);

    QComboBox* CboDocSP = nullptr;
    QPushButton* CmdShowSp = nullptr;
    QComboBox* CboDocFile1 = nullptr;
    QPushButton* CmdShowFile1 = nullptr;
    QListWidget* LstPref = nullptr;
    QLineEdit* TxtNewPref = nullptr;
    QLineEdit* TxtDocNo = nullptr;
    QPushButton* CmdReNum = nullptr;
    QPushButton* CmdClose = nullptr;
    QProgressBar* PrgBar1 = nullptr;

    enum class Mode { None, Trade, Vouchers };
    Mode mode() const { return m_mode; }

    void PopCombo();
    void CmdShowSp_Click();
    void CmdShowFile1_Click();
    void CmdReNum_Click();
    bool ChkStartNo();

private:
    // Lists the prefixes of the kind chosen in the box.
    void ShowPref(QComboBox* kinds, Mode mode);

    AppState& m_st;
    Mode m_mode = Mode::None;
    QList<int> m_docIds;  // the kinds of the last listing
};
