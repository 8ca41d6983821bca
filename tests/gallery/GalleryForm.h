#pragma once

#include "store/ReservationDSClasses.h"

#include <QMainWindow>
#include <QPixmap>
#include <memory>

class QAction;
class QWidget;
class TBalloonHint;
class TCurrencyEdit;
class TDateEdit;
class TGridView;
class TPickCombo;
class TRibbon;
class TRibbonButton;
class TRibbonGroup;
class TSpinEdit;

// One window with the program's shared widgets on sample reservations: the ribbon of the main
// window, the reservation list's grid with its grouping, summaries and colours, and the editors
// of the dialogs and filter panels.
class TGalleryForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGalleryForm(QWidget* parent = nullptr);
    ~TGalleryForm() override;

    TGridView* Grid() const { return GridTable; }
    // Shows the balloon hint under the currency box, as a dialog does for a wrong amount.
    void ShowBalloonHint();
    // The window as it looks now, the balloon hint drawn in where it is showing.
    QPixmap Picture();

private:
    void BuildRibbon();
    TRibbonButton* AddRibbonButton(TRibbonGroup* group, const QString& name, const QString& text,
                                   const QString& picture, bool checkable,
                                   const QString& tipDescription = {});
    QWidget* BuildEditors();
    void BuildGrid();
    void PressSectionButton(TRibbonButton* pressed);

    TRibbon* MainMenu = nullptr;
    QList<TRibbonButton*> FSectionButtons;
    TGridView* GridTable = nullptr;
    TPickCombo* cbbBookTime = nullptr;
    TDateEdit* edtFrom = nullptr;
    TDateEdit* edtTo = nullptr;
    TCurrencyEdit* edtPrice = nullptr;
    TSpinEdit* edtNights = nullptr;
    TPickCombo* cbbRoomType = nullptr;
    TBalloonHint* FBalloon = nullptr;

    TReservationList FReservations;
    std::unique_ptr<TReservationDataSource> FDataSource;
};
