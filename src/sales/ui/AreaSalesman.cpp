/*
 * Keeps the area and salesman fields of a bill in step with the ids in the shared DocFrame::Ids.
 * The window must set the three widget pointers before calling any method. The leave checks look
 * an entry up through found(), which stores the id, and the salesman's name and code then fill
 * each other in; show() goes the other way, from ids to fields.
 */
#include "sales/ui/AreaSalesman.h"

#include "core/ui/DocSteps.h"
#include "sales/SalesDoc.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kTitle = QStringLiteral("Message");
const QString kStep = QStringLiteral("Validating ");
}  // namespace

void AreaSalesman::fill()
{
    DocSteps::stepTitled(QStringLiteral("Populating "), m_title, DbError::Form::Numbered, [&] {
        const auto fillOne = [](QComboBox* list, const QList<TradeDoc::Item>& items) {
            list->clear();
            for (const TradeDoc::Item& i : items)
                list->addItem(i.name, i.id);
            // Qt selects the first item added to an empty list; this takes that choice away again.
            list->setCurrentIndex(-1);
        };
        fillOne(CboArea, SalesDoc::Areas(m_st));
        fillOne(CboSalName, SalesDoc::Salesmen(m_st));
    });
}

bool AreaSalesman::areaLeft()
{
    const QString name = CboArea->currentText();
    if (name.trimmed().isEmpty()) {
        m_ids.areaId = 0;
        return true;
    }
    return found([&] { return SalesDoc::AreaId(m_st, name); }, m_ids.areaId, SalesDoc::MsgNoArea);
}

bool AreaSalesman::found(const std::function<long long()>& read, long long& kept, const QString& notFound)
{
    long long id = 0;
    // A failed read returns before the id is stored, so the former id stays; an entry that is not
    // found stores 0.
    if (!DocSteps::stepTitled(kStep, m_title, DbError::Form::Numbered, [&] { id = read(); }))
        return false;
    kept = id;
    if (id == 0) {
        DocSteps::info(notFound, kTitle);
        return false;
    }
    return true;
}

bool AreaSalesman::nameLeft()
{
    const QString name = CboSalName->currentText();
    if (name.trimmed().isEmpty()) {
        m_ids.salesmanId = 0;
        TxtSalCode->clear();
        return true;
    }
    SalesDoc::Salesman s;
    // The lambda also fills s, so the code can be shown without a second read.
    const auto byName = [&] {
        s = SalesDoc::SalesmanByName(m_st, name);
        return s.actId;
    };
    if (!found(byName, m_ids.salesmanId, SalesDoc::MsgNoSalesmanName))
        return false;
    TxtSalCode->setText(s.code);
    return true;
}

bool AreaSalesman::codeLeft()
{
    const QString code = TxtSalCode->text();
    // An empty code passes and leaves the salesman's id and name as they are, whereas an empty
    // name clears both id and code.
    if (code.trimmed().isEmpty())
        return true;
    SalesDoc::Salesman s;
    const auto byCode = [&] {
        s = SalesDoc::SalesmanByCode(m_st, code);
        return s.actId;
    };
    if (!found(byCode, m_ids.salesmanId, SalesDoc::MsgNoSalesmanCode))
        return false;
    const int at = CboSalName->findData(s.actId);
    CboSalName->setCurrentIndex(at);
    // A salesman who is not in the list is shown as plain text.
    if (at < 0)
        CboSalName->setEditText(s.name);
    return true;
}

void AreaSalesman::show(long long areaId, long long salesmanId)
{
    // The ids are taken as given, without a check. If the read of the salesman fails, s stays
    // empty and so do code and name.
    m_ids.areaId = areaId;
    CboArea->setCurrentIndex(areaId > 0 ? CboArea->findData(areaId) : -1);
    m_ids.salesmanId = salesmanId;
    SalesDoc::Salesman s;
    DocSteps::stepTitled(kStep, m_title, DbError::Form::Numbered,
                         [&] { s = SalesDoc::SalesmanById(m_st, salesmanId); });
    TxtSalCode->setText(s.code);
    const int at = salesmanId > 0 ? CboSalName->findData(salesmanId) : -1;
    CboSalName->setCurrentIndex(at);
    if (at < 0)
        CboSalName->setEditText(s.name);
}
