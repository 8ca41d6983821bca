#pragma once

#include "core/DateUtils.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class TDataSet;
class TCardDataCipher;
class TProgress;
class THashTable;
class TSysUser;
class TSysUserList;
class TRoomType;
class TRoomTypeList;
class TRoom;
class TRoomList;
class TLookup;
class TLookupList;
class TReservation;
class TReservationList;
class TReservationRoomGuest;
class TReservationRoomGuestList;
class TRoomSearchList;
class TReportList;
class TChangeFeed;
class TAuditList;
class TTodayEntry;
class TTodayList;
struct TTodayAction;
enum class TTodayListKind;
namespace FrameManagerSql {
struct TRecordChanges;
}
class TPayment;
class TPaymentList;
class TRateCard;
class TReservationAccount;
struct TLinePrice;

// An invoice of a reservation: its number, when it was first issued, and whether this is a
// repeat of it (printed marked "Copy").
struct TInvoiceIssue {
    QString InvoiceNo;
    QString IssueTime;
    bool Copy = false;
};

// The data manager: every statement the program sends to the database is one of its operations,
// and every row read comes back as a record. Errors are EAppError/EDatabaseError exceptions.
class TFrameManager {
public:
    // Connects through MainDataModule, loads the live users ("database error" when there is
    // none, with a second line naming the database file and what is wrong with it) and the
    // captions of the configured language.
    TFrameManager();
    virtual ~TFrameManager();

    // Statement runners on the connection's one query; values are bound parameters.
    void Query(const QString& sql, const QVariantList& params = {});
    void Execute(const QString& sql, const QVariantList& params = {});
    TDataSet& MainQuery() const;

    // Users and login.
    TSysUserList* LoadUsers();
    TSysUser* CurrentUser() const;
    TSysUserList* Users() const;
    QString Login(const QString& userID, const QString& password);
    void ChangePassword(const QString& oldPassword, const QString& newPassword);
    void LoadUserList(TSysUserList& list, const QString& filter);
    bool UserNameExists(const QString& id, const QString& name);
    void SaveUser(TSysUser& user);
    void DeleteUser(const QString& id);
    // Whether a live, available administrator other than the user with this ID exists.
    bool OtherAdministratorExists(const QString& id);

    // Room types, rooms, lookup items.
    void LoadRoomTypes(TRoomTypeList& list, const QString& filter);
    bool RoomTypeNameExists(const QString& id, const QString& name);
    void SaveRoomType(TRoomType& roomType);
    bool DeleteRoomType(const QString& id);
    bool RoomNameExists(const QString& id, const QString& name);
    void SaveRoom(TRoom& room);
    void DeleteRoom(const QString& id);
    void LoadLookups(TLookupList& list, int lookupKind);
    bool LookupNameExists(const QString& id, int lookupKind, const QString& name);
    void SaveLookup(TLookup& lookup);
    void DeleteLookup(const QString& id);

    // Reservations, occupation and queries. The card number and security code are stored sealed
    // (TCardDataCipher) and come back opened, or still sealed when the key file is missing.
    void LoadReservations(TReservationList& list, TDateTime fromDate, TDateTime toDate);
    // Every live reservation, booked on any date, whose code, customer name, company, phone or
    // email or any of whose room lines' guest names contains the text, letter case ignored in
    // every alphabet.
    void LoadReservationsFound(TReservationList& list, const QString& text);
    // The live reservation with the ID into the record; false (the record untouched) when there
    // is none.
    bool LoadReservation(TReservation& reservation, const QString& id);
    // Refused (EAppError, nothing written) when another desk saved or deleted the reservation
    // after the record's UpdateTime was read.
    void SaveReservation(TReservation& reservation);
    void DeleteReservation(const QString& id);
    void LoadReservationRoomGuests(TReservationRoomGuestList& list, const QString& reservationID);
    void SaveReservationRoomGuests(TReservationRoomGuestList& lines, TReservation& reservation);
    // The reservation and its lines (with their occupation) in one transaction.
    void SaveReservationWithRoomGuests(TReservation& reservation, TReservationRoomGuestList& lines);
    void AddOccupation(const QString& roomID, const QString& reservationID, TDateTime checkIn,
                       TDateTime checkOut, const QString& guestName);
    // The nights from check-in up to the night before check-out on which a reservation other than
    // the given one holds the room, as "yyyy-mm-dd" in order (with an empty ID every one counts).
    QStringList LoadNightsTaken(const QString& roomID, const QString& reservationID, TDateTime checkIn,
                                TDateTime checkOut);
    // lines may be null (no room-guest list).
    void LoadRooms(TRoomList& list, const QString& filter, const QString& reservationID, TDateTime checkIn,
                   TDateTime checkOut, const TReservationRoomGuestList* lines);
    void LoadRoomSearch(TRoomSearchList& list, TDateTime startDate, TDateTime endDate);
    // LoadRoomSearch in parts: the rooms with every night of the range free and not read yet,
    // then the nights from firstNight to lastNight (indexes into the range, both included) that
    // were not read before, as often as needed.
    void LoadRoomSearchRooms(TRoomSearchList& list, TDateTime startDate, TDateTime endDate);
    void LoadRoomSearchNights(TRoomSearchList& list, TDateTime startDate, int firstNight, int lastNight);
    // Reads again, over the list's nights from startDate, only the rows of the rooms a
    // reservation held there before (as the list shows) or holds now; returns the indexes of the
    // rows that changed.
    QVector<int> ReloadRoomSearchReservations(TRoomSearchList& list, TDateTime startDate,
                                              const QSet<QString>& reservationIDs);
    void LoadLeadTimeReport(TReportList& list, const QString& dateColumn, TDateTime fromDate,
                            TDateTime toDate);
    int NextNameCount(const QString& name);

    // The Today section: the day's lists and the desk's one-key actions. Each action runs in one
    // transaction, refused (EAppError, nothing written) when another desk changed the
    // reservation after the entry was read or when the reservation is not in a state for it,
    // and returns what it changed, for UndoTodayAction.
    void LoadTodayList(TTodayList& list, TTodayListKind kind, TDateTime day);
    // Refused before the arrival date. A late arrival keeps the nights already past.
    TTodayAction CheckInReservation(const TTodayEntry& entry, TDateTime today);
    // With shortenStay, a departure before the check-out date moves that date to today and frees
    // the nights from today on of every room.
    TTodayAction CheckOutReservation(const TTodayEntry& entry, TDateTime today, bool shortenStay);
    // Frees the nights from today on; refused before the arrival date.
    TTodayAction MarkNoShow(const TTodayEntry& entry, TDateTime today);
    // Puts the reservation back as it was before the action, its freed nights too; refused when
    // the reservation changed since or one of those nights was booked again.
    void UndoTodayAction(const TTodayAction& action);

    // The audit trail (table AuditLog): every change is written in the transaction of the
    // change, with the current user and this desk (the machine's name). Values of passwords and
    // card data are never written.
    void Audit(const QString& action, const QString& recordKind, const QString& recordID,
               const QString& recordName, const QString& field = QString(),
               const QString& oldValue = QString(), const QString& newValue = QString());
    // "Created" for a new row, else one "Changed" entry per changed field.
    void AuditRecordSaved(const QString& recordKind, const QString& recordID, const QString& recordName,
                          const FrameManagerSql::TRecordChanges& changes);
    // "Deleted", naming the record by the column nameColumn of its row in table.
    void AuditDeleted(const QString& recordKind, const QString& table, const QString& nameColumn,
                      const QString& id);
    // The entries of the days from .. to, of one user's name or of every user (empty name), in
    // the order they were written.
    void LoadAuditEntries(TAuditList& list, TDateTime fromDate, TDateTime toDate, const QString& userName);
    // Every entry of one record (a reservation's history), in the order they were written.
    void LoadRecordHistory(TAuditList& list, const QString& recordID);
    // The names of the users the trail holds entries of, in alphabetical order.
    QStringList AuditUserNames();

    // The schema version the database records (store/SchemaSteps.h).
    int StoredSchemaVersion();
    // A database on a PostgreSQL server is upgraded at start only when allowed (the program's
    // --upgrade-database), as its backup is pg_dump's job, run by whoever looks after the server.
    static void SetServerSchemaUpgradeAllowed(bool allowed);
    // The changes of the database as this desk learns them (its own saves and other desks').
    TChangeFeed& Changes() const { return *FChanges; }
    // Where the upgrade at start shows its progress (the backup first, then the steps); none
    // when null. The backup may be stopped there, which leaves the database as it was.
    static void SetUpgradeProgress(TProgress* progress);

    // Rates: a card per room type (RoomRate), and the prices each room of a reservation was
    // booked at (ReservationRoomPrice, by room ID, rewritten whole with every save).
    std::vector<TRateCard> LoadRateCards();
    // The type's card; an empty one (not IsDefined) when it has none.
    TRateCard LoadRateCard(const QString& roomTypeID);
    void SaveRateCard(const TRateCard& card);
    // The type and its card in one transaction.
    void SaveRoomTypeWithRates(TRoomType& roomType, TRateCard card);
    std::map<QString, TLinePrice> LoadReservationPrices(const QString& reservationID);
    void SaveReservationPrices(const QString& reservationID, const std::map<QString, TLinePrice>& prices);

    // Payments (ReservationPayment): a refund is a negative payment. A reservation whose stored
    // Paid is not zero but has no payment stored loads it as one payment "carried over".
    void LoadPayments(TPaymentList& list, const TReservation& reservation);
    // Stores the payments of the list that have no ID yet and marks the stored ones missing from
    // it deleted; a payment is never changed once stored.
    void SavePayments(TPaymentList& list, const TReservation& reservation);
    // Paid := the payments' sum, Balance := FinalTotal - Paid, into the record.
    static void SetPaidFromPayments(TReservation& reservation, const TPaymentList& payments);
    // One payment taken outside the editor (at check-out): appended to the list (the
    // reservation's loaded payments), stored with the reservation's new Paid and Balance in one
    // transaction; refused, nothing written, when another desk changed the reservation.
    void AddPayment(TReservation& reservation, TPaymentList& payments, TPayment& payment);

    // The reservation with its lines and occupation, its rooms' prices and its payments, in one
    // transaction; Paid and Balance are set from the payments first.
    void SaveReservationAccount(TReservation& reservation, TReservationRoomGuestList& lines,
                                TReservationAccount& account);

    // The reservation's invoice number: the one issued before (Copy), else the next of the
    // counter "Invoice", recorded in ReservationInvoice; numbers are never reused.
    TInvoiceIssue IssueInvoice(const QString& reservationID);

    // The hotel as its printed papers name it (HotelSetting: "HotelName", "HotelAddress",
    // "HotelContact"), shared by every desk.
    QMap<QString, QString> LoadHotelSettings();
    void SaveHotelSettings(const QMap<QString, QString>& settings);

    // Captions.
    void LoadCaptions();
    void GetCaption(const QString& sectionName, const QString& captionName, QString& text,
                    const QString& defaultText) const;

private:
    void RefuseReservationChangedElsewhere(const TReservation& r);
    // Readies the card key for sealing new card values; EAppError naming the key file when it
    // is missing or is not the key the stored values were sealed with.
    void PrepareCardKey(TCardDataCipher& cipher);
    // Card number and security code of reservations just read, opened with the key.
    void OpenCardFields(TReservation& reservation) const;
    // A message of the data manager's own, through the caption table (section "FrameManager").
    QString Message(const QString& captionName, const QString& defaultText) const;
    // Refuses lines whose reservation has a stay that cannot be read as two dates.
    // Refuses lines of a stay without a night, lines without a room of the hotel and negative
    // counts (EAppError, nothing written).
    void CheckStayOfLines(const TReservation& reservation, const TReservationRoomGuestList& lines);
    void CheckReservationValues(const TReservation& reservation) const;
    void RefuseNegative(int value, const QString& what) const;
    // Brings an older database up to the latest schema version, or refuses to go on
    // (EAppError) with a database newer than the program, or an older one on a server without
    // leave to upgrade it.
    void UpgradeSchema();
    void BackUpBeforeUpgrade(int fromVersion);
    // Adds the one-reservation-per-room-night index to a database made without it, when its rows
    // allow it.
    void EnsureOccupationIndex();
    // The line's occupation over the stay, refused while another live row holds one of its
    // nights (the unique index as the last guard).
    void OccupyNightsOfLine(const TReservationRoomGuest& line, const QString& reservationID,
                            TDateTime checkIn, TDateTime checkOut);
    void ApplyTodayAction(TTodayAction& action, const QString& openedAt, const TDateTime* freeFrom);
    void RefuseTodayStatus(const TTodayEntry& entry, std::initializer_list<int> allowed,
                           const QString& doing);
    void RefuseBeforeArrival(const TTodayEntry& entry, TDateTime today, const QString& doing);
    // The rooms added to, removed from and changed on a reservation's lines, for the audit trail.
    void AuditLineChanges(const TReservation& reservation, const TReservationRoomGuestList& before,
                          const TReservationRoomGuestList& after);
    void RefuseNightsTaken(const TReservationRoomGuest& line, TDateTime checkIn, TDateTime checkOut);
    void UpgradeStoredPassword(TSysUser& user, const QString& password);
    void InsertPayment(TPayment& payment, const TReservation& reservation);
    QString StartupErrorText() const;
    // "database error" with the file or folder named when the SQLite database cannot be written.
    void RefuseReadOnlyDatabaseFile() const;

    std::unique_ptr<TSysUser> FCurrentUser;
    std::unique_ptr<TSysUserList> FUsers;
    std::unique_ptr<THashTable> FCaptions;
    std::unique_ptr<TChangeFeed> FChanges;
};

extern TFrameManager* FrameManager;
