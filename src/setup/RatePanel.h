#pragma once

#include "store/RatePricing.h"

#include <QWidget>
#include <array>

class QCheckBox;
class TCurrencyEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The rates of one room type, edited in place: the base price per night, a price for any of
// the weekdays, and seasons (first night, last night, price). Texts are captions of the window
// it sits in.
class TRatePanel : public QWidget {
    Q_OBJECT
public:
    explicit TRatePanel(QWidget* window, QWidget* parent = nullptr);

    void ShowCard(const TRateCard& card);
    // The card as entered, for the room type with the given ID.
    TRateCard Card(const QString& roomTypeID) const;
    // Why the entries cannot be saved (a season ending before it begins, two seasons sharing a
    // night), or empty text.
    QString Problem() const;

    void btnSeasonAddClick();
    void btnSeasonDeleteClick();

private:
    void AddSeasonRow(const TSeasonRate& season);
    QString Caption(const char* name, const char* defaultText) const;
    std::vector<TSeasonRate> Seasons() const;

    QWidget* FWindow;
    TCurrencyEdit* FBase = nullptr;
    std::array<QCheckBox*, 7> FWeekdayOn{};
    std::array<TCurrencyEdit*, 7> FWeekdayPrice{};
    QTableWidget* FSeasons = nullptr;
    QPushButton* FSeasonDelete = nullptr;
};

// A price box at the currency precision (four decimal places).
TCurrencyEdit* NewPriceBox(QWidget* parent);
