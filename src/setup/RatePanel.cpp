/*
 * Edits one room type's rate card: a price per night, an optional price for each weekday, and a
 * table of seasons. ShowCard pushes a TRateCard into the widgets, and Card reads them back.
 * Problem checks the seasons that Card returns, and the room type editor calls it before saving.
 * Each season row holds live editor widgets in its cells, which only AddSeasonRow creates and
 * Seasons reads back through casts, so the two must agree on columns and widget types. Every
 * visible text goes through Caption, using the window passed to the constructor.
 */
#include "setup/RatePanel.h"

#include "ui/UiUtils.h"
#include "ui/widgets/CurrencyEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// These are the cell indexes of the season table, in the same order as the header labels set in
// the constructor.
enum TSeasonColumn { colFirst, colLast, colPrice };

// The box is made without a parent because setCellWidget hands it to the table, which deletes it
// along with its row.
QDateEdit* NewNightBox(const QDate& night)
{
    auto* box = new QDateEdit(night);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

// A price typed below nothing is taken as nothing.
double PriceOf(const TCurrencyEdit& box)
{
    // Every price the panel hands out passes through here, so a typed -5 leaves as 0 and 12.5
    // stays 12.5.
    return std::max(0.0, box.Value());
}

} // namespace

// The season table passes a null parent here and then takes the box as a cell widget.
TCurrencyEdit* NewPriceBox(QWidget* parent)
{
    // Shown in the hotel's currency as every amount is, typed as a plain number.
    auto* box = TCurrencyEdit::InHotelCurrency(parent, QString());
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(110);
    return box;
}

TRatePanel::TRatePanel(QWidget* window, QWidget* parent) : QWidget(parent), FWindow(window)
{
    setObjectName(QStringLiteral("RatePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QGridLayout;
    auto* lblBase = new QLabel(Caption("lblBasePrice", "&Price per night"), this);
    FBase = NewPriceBox(this);
    FBase->setObjectName(QStringLiteral("edtBasePrice"));
    lblBase->setBuddy(FBase);
    grid->addWidget(lblBase, 0, 0);
    grid->addWidget(FBase, 0, 1);
    auto* lblWeekdays = new QLabel(Caption("lblWeekdayPrices", "On these days instead:"), this);
    grid->addWidget(lblWeekdays, 1, 0, 1, 4);
    const QLocale locale;
    // Day numbers run from 1 (Monday) to 7 (Sunday), which is how QLocale::dayName takes them and
    // how ShowCard and Card key WeekdayPrices; the arrays are indexed by day - 1.
    for (int day = 1; day <= 7; ++day) {
        const int i = day - 1;
        FWeekdayOn[i] = new QCheckBox(locale.dayName(day, QLocale::LongFormat), this);
        FWeekdayOn[i]->setObjectName(QStringLiteral("chkWeekday%1").arg(day));
        FWeekdayPrice[i] = NewPriceBox(this);
        FWeekdayPrice[i]->setObjectName(QStringLiteral("edtWeekday%1").arg(day));
        // A weekday price can be typed only while its box is ticked, and ShowCard's setChecked
        // drives the same toggled signal.
        FWeekdayPrice[i]->setEnabled(false);
        connect(FWeekdayOn[i], &QCheckBox::toggled, FWeekdayPrice[i], &QWidget::setEnabled);
        // Weekdays fill two columns starting at row 2, below the base price and the heading:
        // Monday (i 0) lands at row 2, column 0; Thursday (i 3) at row 5, column 0; Friday (i 4)
        // at row 2, column 2; and Sunday (i 6) at row 4, column 2.
        const int row = 2 + i % 4;
        const int column = i < 4 ? 0 : 2;
        grid->addWidget(FWeekdayOn[i], row, column);
        grid->addWidget(FWeekdayPrice[i], row, column + 1);
    }
    layout->addLayout(grid);

    auto* lblSeasons = new QLabel(
        Caption("lblSeasons", "Seasons (their price wins on every night from the first to the last):"), this);
    lblSeasons->setWordWrap(true);
    layout->addWidget(lblSeasons);
    FSeasons = new QTableWidget(0, 3, this);
    FSeasons->setObjectName(QStringLiteral("gridSeasons"));
    FSeasons->setHorizontalHeaderLabels({Caption("colSeasonFirst", "First Night"),
                                         Caption("colSeasonLast", "Last Night"),
                                         Caption("colSeasonPrice", "Price")});
    FSeasons->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FSeasons->verticalHeader()->hide();
    // Whole-row selection lets currentRow name the season that Remove Season deletes.
    FSeasons->setSelectionBehavior(QAbstractItemView::SelectRows);
    FSeasons->setMinimumHeight(110);
    layout->addWidget(FSeasons);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(Caption("btnSeasonAdd", "Add &Season"), this);
    add->setObjectName(QStringLiteral("btnSeasonAdd"));
    FSeasonDelete = new QPushButton(Caption("btnSeasonDelete", "Remove Season"), this);
    FSeasonDelete->setObjectName(QStringLiteral("btnSeasonDelete"));
    buttons->addWidget(add);
    buttons->addWidget(FSeasonDelete);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* note =
        new QLabel(Caption("lblRateNote", "A season wins over a weekday, a weekday over the price per night. "
                                          "Prices are kept to four decimal places; each room's nights are "
                                          "summed and rounded once."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);

    connect(add, &QPushButton::clicked, this, &TRatePanel::btnSeasonAddClick);
    connect(FSeasonDelete, &QPushButton::clicked, this, &TRatePanel::btnSeasonDeleteClick);
}

QString TRatePanel::Caption(const char* name, const char* defaultText) const
{
    return ComponentCaption(FWindow, QString::fromLatin1(name), QString::fromUtf8(defaultText));
}

// A weekday missing from the card is unticked and its box is reset to 0, so no price from an
// earlier card lingers.
void TRatePanel::ShowCard(const TRateCard& card)
{
    FBase->SetValue(card.BasePrice);
    for (int day = 1; day <= 7; ++day) {
        const auto price = card.WeekdayPrices.find(day);
        FWeekdayOn[day - 1]->setChecked(price != card.WeekdayPrices.end());
        FWeekdayPrice[day - 1]->SetValue(price != card.WeekdayPrices.end() ? price->second : 0);
    }
    // Clearing the rows first means showing a second card replaces the seasons instead of adding
    // to them.
    FSeasons->setRowCount(0);
    for (const TSeasonRate& season : card.Seasons)
        AddSeasonRow(season);
}

void TRatePanel::AddSeasonRow(const TSeasonRate& season)
{
    const int row = FSeasons->rowCount();
    FSeasons->insertRow(row);
    FSeasons->setCellWidget(row, colFirst, NewNightBox(season.First));
    FSeasons->setCellWidget(row, colLast, NewNightBox(season.Last));
    TCurrencyEdit* price = NewPriceBox(nullptr);
    price->SetValue(season.Price);
    FSeasons->setCellWidget(row, colPrice, price);
}

void TRatePanel::btnSeasonAddClick()
{
    // A new season starts after the last one, a month long, at the price per night.
    const std::vector<TSeasonRate> seasons = Seasons();
    // The new season follows the last row of the table, which need not be the latest season; with
    // no rows it starts today. If the last row ends on the last day of March, the new season runs
    // from the first to the last day of April, because addMonths(1) followed by addDays(-1) stops
    // the day before the same date a month later.
    const QDate first = seasons.empty() ? QDate::currentDate() : seasons.back().Last.addDays(1);
    AddSeasonRow({first, first.addMonths(1).addDays(-1), PriceOf(*FBase)});
    FSeasons->setCurrentCell(FSeasons->rowCount() - 1, colFirst);
    FSeasons->cellWidget(FSeasons->rowCount() - 1, colFirst)->setFocus();
}

void TRatePanel::btnSeasonDeleteClick()
{
    // currentRow is -1 when no row is current, and then nothing is removed.
    const int row = FSeasons->currentRow();
    if (row >= 0)
        FSeasons->removeRow(row);
}

// Rows are read in table order; the casts hold because AddSeasonRow is the only place that fills
// the cells.
std::vector<TSeasonRate> TRatePanel::Seasons() const
{
    std::vector<TSeasonRate> seasons;
    for (int row = 0; row < FSeasons->rowCount(); ++row) {
        const auto* first = static_cast<QDateEdit*>(FSeasons->cellWidget(row, colFirst));
        const auto* last = static_cast<QDateEdit*>(FSeasons->cellWidget(row, colLast));
        const auto* price = static_cast<TCurrencyEdit*>(FSeasons->cellWidget(row, colPrice));
        seasons.push_back({first->date(), last->date(), PriceOf(*price)});
    }
    return seasons;
}

// Only ticked weekdays enter WeekdayPrices, so a price typed under an unticked day is dropped.
TRateCard TRatePanel::Card(const QString& roomTypeID) const
{
    TRateCard card;
    card.RoomTypeID = roomTypeID;
    card.BasePrice = PriceOf(*FBase);
    for (int day = 1; day <= 7; ++day) {
        if (FWeekdayOn[day - 1]->isChecked())
            card.WeekdayPrices[day] = PriceOf(*FWeekdayPrice[day - 1]);
    }
    card.Seasons = Seasons();
    return card;
}

QString TRatePanel::Problem() const
{
    // The room type ID plays no part in these checks, so an empty one serves.
    const TRateCard card = Card(QString());
    // Backward seasons are reported first, in table order, before any overlap is looked for.
    for (const TSeasonRate& season : card.Seasons) {
        if (season.Last < season.First)
            return Caption("SeasonBackwards", "A season ends before it begins: %1 to %2.")
                .arg(season.First.toString(Qt::ISODate), season.Last.toString(Qt::ISODate));
    }
    if (const auto overlap = card.OverlappingSeasons()) {
        // The pair from OverlappingSeasons indexes card.Seasons, which is in table order, so the
        // message names the first nights of those two rows.
        const TSeasonRate& a = card.Seasons[static_cast<size_t>(overlap->first)];
        const TSeasonRate& b = card.Seasons[static_cast<size_t>(overlap->second)];
        return Caption("SeasonsOverlap", "The seasons from %1 and from %2 share nights.")
            .arg(a.First.toString(Qt::ISODate), b.First.toString(Qt::ISODate));
    }
    return QString();
}
