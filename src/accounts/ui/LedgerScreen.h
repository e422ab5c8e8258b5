// What the ledger (and bank book) screen and the cash book screen share: the
// heading, the list whose first columns are date, number, type, particulars,
// inner, debit and credit, a run's row told as a line with its narration and
// cheque lines under it, Close, and the drill-down to the voucher.
#pragma once

#include "accounts/LedgerBook.h"
#include "core/AppState.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>
#include <QWidget>
#include <initializer_list>

class LedgerScreen : public QWidget {
    Q_OBJECT
public:
    // Opens the voucher or document of the line; nothing for a line without one.
    void lvwLedger_Click(QTreeWidgetItem* item);

    QLabel* lblHdng = nullptr;
    QTreeWidget* lvwLedger = nullptr;
    QPushButton* cmdClose = nullptr;
    // How many entries of a run show at once; the rest follow from the event
    // loop (tests set a small number).
    qsizetype firstRows = 500;

    // The screen of that class to fill: the one shown last, else the main
    // window's of that name, else a new one deleted on close.
    template <class Screen>
    static Screen* reuse(QPointer<Screen>& shown, AppState& st, const QString& name)
    {
        if (!shown)
            shown = qobject_cast<Screen*>(mainWindowScreen(st, name));
        if (!shown) {
            shown = new Screen(st);
            shown->setAttribute(Qt::WA_DeleteOnClose);
        }
        return shown;
    }

    // The first columns of every ledger list; a screen's own follow.
    enum LeadColumn { ColDate, ColDocNo, ColType, ColParticulars, ColInner, ColDebit, ColCredit, LeadColumns };

protected:
    // The columns from trnIdColumn on hold the voucher id, kind and module;
    // the amount columns up to lastAmountColumn are right-aligned.
    LedgerScreen(AppState& st, QWidget* parent, const QString& name, const QString& title, const QStringList& headings,
                 const QList<int>& widthsInTwips, int lastAmountColumn, int trnIdColumn);

    QVBoxLayout* root() const { return m_root; }
    QHBoxLayout* buttons() const { return m_buttons; }
    // Empties the list and fills it with count entries, items(i, out) giving
    // the lines of entry i: the first entries at once, the rest later.
    void fill(qsizetype count, TreeFill::Items items);
    // The same for entries that come as they are made: more(n, out) as
    // TreeFill::Stream takes it.
    void stream(TreeFill::Source more);
    // Appends a line of blank cells with its particulars; gives the line.
    QTreeWidgetItem* addLine(QList<QTreeWidgetItem*>& out, const QString& particulars = QStringLiteral(" ")) const;
    // Appends the row's line (amounts with two decimals when fixed, else
    // plain; the inner amount plain with its side) followed by its narration
    // and cheque lines; gives the row's line.
    QTreeWidgetItem* addRow(QList<QTreeWidgetItem*>& out, const LedgerBook::Row& r, bool fixedDecimals) const;
    static void bold(QTreeWidgetItem* item, std::initializer_list<int> columns);

    AppState& m_st;

private:
    static QWidget* mainWindowScreen(AppState& st, const QString& name);

    QVBoxLayout* m_root = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    int m_lastAmount = 0;
    int m_trnId = 0;
};
