// The dispatch block of a trade document window (challans, the purchase
// return): the order, the dispatch document and its carrier, the
// destination, the terms of delivery and the freight. The boxes are made
// once here as the window's children, in the order the focus walks them;
// they show a loaded document's fields and give them to the save's header.
#pragma once

#include "core/LibFun01.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>

class QWidget;

class DispatchBoxes {
public:
    // Makes the boxes on the window; the dispatch document's number and
    // date come before its carrier (throughLast) or after it.
    void makeDispatch(QWidget* window, bool throughLast = false);

    // A loaded document's dispatch fields; a date not stored shows the
    // document's date.
    template <class Loaded>
    void showDispatch(const Loaded& d) const
    {
        txtOrderNo->setText(d.orderNo);
        DTPOrderDate->setDate(d.orderDate.isValid() ? d.orderDate : d.docDate);
        TxtDispTrue->setText(d.dispThrough);
        txtDispDocNo->setText(d.dispDocNo);
        DTPDispDocDate->setDate(d.dispDocDate.isValid() ? d.dispDocDate : d.docDate);
        txtDestination->setText(d.destination);
        TxtTermDelevary->setText(d.termsDelivery);
        CmbFrieghtType->setCurrentIndex(d.freightType == 2 ? 1 : d.freightType == 1 ? 0 : -1);
        TxtFrieghtValue->setText(LibFun01::FormatAmount(d.freightVal));
    }
    // The boxes into a save's header.
    template <class Header>
    void takeDispatch(Header& h) const
    {
        h.orderNo = txtOrderNo->text();
        h.orderDate = DTPOrderDate->date();
        h.dispThrough = TxtDispTrue->text();
        h.dispDocNo = txtDispDocNo->text();
        h.dispDocDate = DTPDispDocDate->date();
        h.destination = txtDestination->text();
        h.termsDelivery = TxtTermDelevary->text();
        h.freightType = freightType();
        h.freightVal = LibFun01::Val(TxtFrieghtValue->text());
    }
    // The boxes with their captions on the header, in the focus order.
    struct Captioned {
        QString caption;
        QWidget* box;
    };
    QList<Captioned> dispatchBoxes() const;
    // 1 "To Pay", 2 "Paid", 0 none chosen.
    int freightType() const;

    QLineEdit* txtOrderNo = nullptr;
    DateField* DTPOrderDate = nullptr;
    QLineEdit* TxtDispTrue = nullptr;
    QLineEdit* txtDispDocNo = nullptr;
    DateField* DTPDispDocDate = nullptr;
    QLineEdit* txtDestination = nullptr;
    QLineEdit* TxtTermDelevary = nullptr;
    QComboBox* CmbFrieghtType = nullptr;
    QLineEdit* TxtFrieghtValue = nullptr;

private:
    bool m_throughLast = false;
};
