/*
 * Shows a reservation's audit trail in a modal grid and adds the button that opens it from the
 * reservation editor. The constructor lays out the grid and a Close button, then fills the grid
 * once through the frame manager. The button reads the editor's reservation only when pressed.
 */
#include "reservations/ReservationHistoryFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "ui/AuditGrid.h"
#include "ui/UiUtils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TReservationHistoryForm::TReservationHistoryForm(const QString& reservationID, const QString& code,
                                                 QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationHistoryForm"), parent)
{
    // The dialog is not given a fixed size.
    resize(900, 420);
    auto* layout = new QVBoxLayout(this);
    grdHistory = new TGridView(this);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    layout->addWidget(grdHistory, 1);
    auto* buttons = new QHBoxLayout();
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetCaption(btnClose, QStringLiteral("&Close"));
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // Close rejects, so the window closes the same way as Esc or the close box.
    connect(btnClose, &QPushButton::clicked, this, &TReservationHistoryForm::reject);
    setWindowTitle(
        ComponentCaption(QStringLiteral("Caption"), QStringLiteral("History of Reservation %1")).arg(code));
    FEntries = std::make_unique<TAuditGrid>(grdHistory, this);
    // The audit grid fills its list through the frame manager, keyed by the reservation's ID.
    FEntries->Reload([&](TAuditList& list) { FrameManager->LoadRecordHistory(list, reservationID); });
}

TReservationHistoryForm::~TReservationHistoryForm() = default;

QPushButton* AddReservationHistoryButton(QDialog* editor, const QRect& geometry,
                                         std::function<const TReservation*()> reservation)
{
    auto* button = new QPushButton(editor);
    button->setObjectName(QStringLiteral("btnHistory"));
    button->setGeometry(geometry);
    // Not auto-default, so focusing it never makes it the button Enter presses in the editor.
    button->setAutoDefault(false);
    button->setText(ComponentCaption(editor, QStringLiteral("btnHistory"), QStringLiteral("&History...")));
    QObject::connect(button, &QPushButton::clicked, editor, [editor, reservation] {
        // Asked at each click, so the history follows whichever reservation the editor holds at
        // that moment, including one saved since it opened.
        const TReservation* shown = reservation();
        // An empty ID means the reservation is not stored yet and has no trail.
        if (!shown || shown->ID().isEmpty()) {
            ShowInfo(editor,
                     ComponentCaption(editor, QStringLiteral("NoHistoryYet"),
                                      QStringLiteral("A new reservation has its history once it is saved.")));
            return;
        }
        TReservationHistoryForm history(shown->ID(), shown->Code(), editor);
        RunModal(history);
    });
    return button;
}
