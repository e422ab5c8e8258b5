// "Location": the details of this installation's own location and its
// registration on the customer's location server.
#pragma once

#include "core/AppState.h"
#include "masters/OwnLocation.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QWidget>

#include <utility>

class frmLocAdd : public QWidget {
    Q_OBJECT
public:
    explicit frmLocAdd(AppState& st, QWidget* parent = nullptr);
    ~frmLocAdd() override;

    QLineEdit* TxtName = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* TxtAddress1 = nullptr;
    QLineEdit* TxtAddress2 = nullptr;
    QLineEdit* TxtAddress3 = nullptr;
    QComboBox* CboCity = nullptr;
    QComboBox* CboState = nullptr;
    QComboBox* CboCountry = nullptr;
    QLineEdit* TxtPincode = nullptr;
    QLineEdit* TxtPhone1 = nullptr;
    QLineEdit* TxtPhone2 = nullptr;
    QLineEdit* TxtFax = nullptr;
    QLineEdit* TxtEmail = nullptr;
    QLineEdit* TxtHead1 = nullptr;
    QLineEdit* TxtHead2 = nullptr;
    QLineEdit* TxtRemarks = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReg = nullptr;
    QPushButton* cmdClose = nullptr;

    void SetFieldLengths();
    void FillPlaceLists();
    void ShowLocation();
    bool ValidateLocation();
    void SaveLocation();
    void RegisterLocation();

    // The own location's registered number as shown (0: not registered).
    int registeredNo() const { return m_regLocId; }
    // Id a place list holds for its text (0: none).
    long long placeId(const QComboBox* list) const;

private:
    struct PlaceState {
        OwnLocation::Place place;
        long long id = 0;
        QString checkedText;
        bool checked = false;
        bool ok = true;
    };
    PlaceState& stateOf(const QComboBox* list);
    const PlaceState& stateOf(const QComboBox* list) const;
    // The list's Validate: finds the typed name's id or refuses it.
    bool checkPlace(QComboBox* list, bool force);
    void setPlace(QComboBox* list, long long id, const QString& name);
    void onFocusChanged(QWidget* old, QWidget* now);
    // The text boxes, in the order they are filled, with the fields they show and save.
    QList<std::pair<QLineEdit*, QString OwnLocation::Location::*>> textFields() const;

    AppState& m_st;
    int m_regLocId = 0;
    PlaceState m_city{OwnLocation::Place::City, 0, {}, false, true};
    PlaceState m_state{OwnLocation::Place::State, 0, {}, false, true};
    PlaceState m_country{OwnLocation::Place::Country, 0, {}, false, true};
    bool m_inCheck = false;
    QMetaObject::Connection m_focusWatch;
};
