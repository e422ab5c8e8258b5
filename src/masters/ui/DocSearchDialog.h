// What the document search dialogs share: a list of documents with Ok and
// Cancel, the hidden id column the choice is read from, sorting by a
// column's header (dates by their sort key) and the empty-list message.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"
#include "masters/DocSearch.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <functional>

class DocSearchDialog : public QDialog {
    Q_OBJECT
public:
    struct Columns {
        QStringList headers;
        QList<int> hidden;
        int idColumn = 0;
        int dateColumn = -1;      // sorts by its date
        int sortDateColumn = -1;  // holds the date as yyyyMMdd
    };

    QTreeWidget* lvwDoc = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The id of the current row, else of the first; 0 for an empty list.
    long long chosenId() const;
    // Ids of the ticked rows in list order.
    QList<long long> tickedIds() const;
    void setTicked(long long id, bool on);

    // Unless a dialog hands its choice elsewhere, Ok gives the chosen id in
    // picked and Cancel gives 0; the opener reads it after exec.
    virtual void cmdOk_Click();
    virtual void cmdCancel_Click();
    long long picked = 0;

protected:
    DocSearchDialog(AppState& st, QWidget* parent, const QString& name, const QString& title, const Columns& columns,
                    bool checkable, bool enterChooses);

    void clearRows();
    // Adds a row with the column texts; the id and date columns are filled here.
    void addRow(QStringList texts, long long id, const QDate& date);
    // Enables the list and Ok when it has rows, and chooses the first.
    void finishRows();
    // Lists anew the documents read, under a guard titled as the dialog, a row
    // each with the texts the row gives; returns them (none after a database error).
    QList<DocRow> listDocuments(const std::function<QList<DocRow>()>& read,
                                const std::function<QStringList(const DocRow&)>& texts);
    // The voucher searches' list: "Doc No", "Doc Date", the document id,
    // "Party Name" and the sort date, with the columns hidden given; and a row's texts for it.
    static Columns voucherColumns(const QList<int>& hidden);
    static QStringList voucherTexts(const DocRow& r);
    // The empty-list message, titled "Search for Voucher".
    void tellEmpty(const QString& text);

    // Fills the list as the dialog shows.
    virtual void fillOnShow() {}

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

    AppState& m_st;
    Columns m_cols;
    bool m_checkable = false;
    bool m_enterChooses = false;
};
