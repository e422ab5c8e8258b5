// The dispatch block of a trade document window: the order, the dispatch
// document and its carrier, the destination, the terms of delivery and the
// freight. The boxes are made here as the window's children, each part at
// the point of the window's build where its focus order wants it; a window
// names the boxes its own way where it does. They show a loaded document's
// fields and give them to the save's header.
#pragma once

#include "core/LibFun01.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>

class QWidget;

// The order's number and date, all a purchase keeps of the block.
class OrderBoxes {
public:
    void makeOrder(QWidget* window, const QString& orderNoName = QStringLiteral("txtOrderNo"));

    QLineEdit* txtOrderNo = nullptr;
    DateField* DTPOrderDate = nullptr;
};

class DispatchBoxes : public OrderBoxes {
public:
    // What a kind of window names its own way.
    struct Names {
        QString orderNo = QStringLiteral("txtOrderNo");
        QString dispDocNo = QStringLiteral("txtDispDocNo");
        QString destination = QStringLiteral("txtDestination");
    };
    // Makes the whole block on the window; the dispatch document's number
    // and date come before its carrier (throughLast) or after it.
    void makeDispatch(QWidget* window, bool throughLast = false);
    // The parts, for a window that makes other fields between them: the
    // dispatch document, its carrier, the destination and the terms...
    void makeDelivery(QWidget* window, const Names& names, bool throughLast);
    // ...and the freight's type and value.
    void makeFreight(QWidget* window, bool editable);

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
    // The order, dispatch and delivery boxes (not the freight) of a loaded
    // document, dates as stored, and into a save's header; the sales bills
    // keep the freight's type as the list's text.
    template <class Loaded>
    void showDelivery(const Loaded& d) const
    {
        txtOrderNo->setText(d.orderNo);
        DTPOrderDate->setDate(d.orderDate);
        txtDispDocNo->setText(d.dispDocNo);
        DTPDispDocDate->setDate(d.dispDocDate);
        TxtDispTrue->setText(d.dispThrough);
        txtDestination->setText(d.destination);
        TxtTermDelevary->setText(d.termsDelivery);
    }
    template <class Header>
    void takeDelivery(Header& h) const
    {
        h.orderNo = txtOrderNo->text();
        h.orderDate = DTPOrderDate->date();
        h.dispThrough = TxtDispTrue->text();
        h.dispDocNo = txtDispDocNo->text();
        h.dispDocDate = DTPDispDocDate->date();
        h.destination = txtDestination->text();
        h.termsDelivery = TxtTermDelevary->text();
    }
    // The whole block into a save's header.
    template <class Header>
    void takeDispatch(Header& h) const
    {
        takeDelivery(h);
        h.freightType = freightType();
        h.freightVal = LibFun01::Val(TxtFrieghtValue->text());
    }
    // The boxes with their captions on the header, in the focus order of
    // makeDispatch.
    struct Captioned {
        QString caption;
        QWidget* box;
    };
    QList<Captioned> dispatchBoxes() const;
    // 1 "To Pay", 2 "Paid", 0 none chosen.
    int freightType() const;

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
