// The line grid of an entry window: its rows as the window's state holds
// them, under captions that the company's customisation and the document
// may change, with the code and name cells of a row in the product's colour.
#pragma once

#include "core/RowsModel.h"

#include <QAbstractItemView>

#include <QColor>
#include <QList>
#include <QStringList>

template <class Line>
class EntryGridModel : public RowsModel<Line> {
public:
    using Base = RowsModel<Line>;
    EntryGridModel(const QList<typename Base::Column>& columns, int codeCol, int nameCol, QObject* parent = nullptr)
        : Base(columns, {}, parent), m_codeCol(codeCol), m_nameCol(nameCol)
    {
        for (const typename Base::Column& c : columns)
            m_headers << c.caption;
    }
    // The columns of a document kind's column list (its caption and right
    // alignment), a cell's text from cellText(line, column).
    template <class Col, class Text>
    EntryGridModel(const QList<Col>& columns, Text cellText, int codeCol, int nameCol, QObject* parent = nullptr)
        : EntryGridModel(textColumns(columns, cellText), codeCol, nameCol, parent)
    {
    }

    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers[section];
        return Base::headerData(section, o, role);
    }
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override
    {
        if (o != Qt::Horizontal || section < 0 || section >= m_headers.size() ||
            (role != Qt::EditRole && role != Qt::DisplayRole))
            return false;
        m_headers[section] = value.toString();
        Q_EMIT this->headerDataChanged(o, section, section);
        return true;
    }
    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::ForegroundRole && (idx.column() == m_codeCol || idx.column() == m_nameCol) &&
            idx.row() < m_colours.size() && m_colours[idx.row()].isValid())
            return m_colours[idx.row()];
        return Base::data(idx, role);
    }

    // Fore colour of a row's code and name cells; an invalid colour clears it.
    void setRowColour(int row, const QColor& colour)
    {
        if (row < 0)
            return;
        if (m_colours.size() <= row)
            m_colours.resize(row + 1);
        m_colours[row] = colour;
        if (row < this->rowCount())
            Q_EMIT this->dataChanged(this->index(row, m_codeCol), this->index(row, m_nameCol), {Qt::ForegroundRole});
    }
    // The colours stay with their rows; rows from `count` on lose theirs.
    void keepColours(int count)
    {
        if (m_colours.size() > count)
            m_colours.resize(count);
    }

    // The viewed rows changed in place, grew or shrank: the view is told and
    // its cursor stays on its cell (the last row when that one went), with
    // `moving` set meanwhile, for the window's own cursor moves.
    void refresh(QAbstractItemView* view, bool& moving)
    {
        if (this->rowCount() == this->rows().size()) {
            this->rowsChanged();
            return;
        }
        const QModelIndex at = view->currentIndex();
        const bool was = moving;
        moving = true;
        this->rowsChanged();
        keepColours(int(this->rowCount()));
        if (at.isValid() && this->rowCount() > 0)
            view->setCurrentIndex(this->index(std::min(at.row(), this->rowCount() - 1), at.column()));
        moving = was;
    }

private:
    template <class Col, class Text>
    static QList<typename Base::Column> textColumns(const QList<Col>& columns, Text cellText)
    {
        QList<typename Base::Column> cols;
        for (int c = 0; c < columns.size(); ++c)
            cols.append({columns[c].header,
                         [c, cellText](const Line& l, int) { return cellText(l, c); },
                         {},
                         columns[c].right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
        return cols;
    }

    int m_codeCol;
    int m_nameCol;
    QStringList m_headers;
    QList<QColor> m_colours;
};
