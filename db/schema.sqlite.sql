-- Ostrakon Lite database, SQLite form. Run by the set-up tool (ostrakon-initdb); the program
-- itself never creates or alters tables.
--
-- Conventions the program relies on:
-- * identifiers are 38-character GUID texts; ID is the key of every table that has one;
-- * text columns compare without regard to letter case (COLLATE NOCASE), as names are checked;
-- * date-time columns hold text "yyyy-mm-dd hh:nn:ss", always with the time, so that text
--   comparison orders them;
-- * IsDelete marks a soft-deleted row and defaults to 0, because some saves never write it;
-- * RoomOccupation has a key of its own that fills itself: the program writes five columns.
-- Each statement ends with a semicolon at the end of a line and no literal holds a semicolon.

CREATE TABLE SysUser (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Name TEXT COLLATE NOCASE,
    Code TEXT COLLATE NOCASE,
    "Password" TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0,
    RoleID INTEGER DEFAULT 0,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE RoomType (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Name TEXT COLLATE NOCASE,
    UpdateTime TEXT,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Room (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Name TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    RoomTypeID TEXT COLLATE NOCASE,
    RoomType TEXT COLLATE NOCASE,
    RoomSize TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0,
    Description TEXT COLLATE NOCASE,
    UpdateTime TEXT,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX RoomByName ON Room (Name);
CREATE INDEX RoomByRoomType ON Room (RoomTypeID);

CREATE TABLE Lookup (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Code TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    LookupID INTEGER DEFAULT 0,
    IsSystem INTEGER DEFAULT 0,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX LookupByKind ON Lookup (LookupID);

CREATE TABLE Reservation (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    Code TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0,
    CheckInDate TEXT,
    CheckOutDate TEXT,
    DayNum INTEGER DEFAULT 0,
    RoomNum INTEGER DEFAULT 0,
    AdultNum INTEGER DEFAULT 0,
    ChildNum INTEGER DEFAULT 0,
    HasCar INTEGER DEFAULT 0,
    GuestTitle TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    CompanyName TEXT COLLATE NOCASE,
    HouseNo TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    Country TEXT COLLATE NOCASE,
    PostCode TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    PayMethodID TEXT COLLATE NOCASE,
    PayMethod TEXT COLLATE NOCASE,
    NameOnCard TEXT COLLATE NOCASE,
    CardNo TEXT COLLATE NOCASE,
    SecurityCode TEXT COLLATE NOCASE,
    ExpireYear INTEGER DEFAULT 0,
    ExpireMonth INTEGER DEFAULT 0,
    ReferNo TEXT COLLATE NOCASE,
    Total REAL DEFAULT 0,
    Discount REAL DEFAULT 0,
    Tax REAL DEFAULT 0,
    FinalTotal REAL DEFAULT 0,
    Paid REAL DEFAULT 0,
    Balance REAL DEFAULT 0,
    InvoiceNo TEXT COLLATE NOCASE,
    SpecialDetails TEXT COLLATE NOCASE,
    BookTime TEXT,
    UpdateTime TEXT,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX ReservationByBookTime ON Reservation (BookTime);

CREATE TABLE ReservationRoomGuest (
    ID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    ReservationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Room TEXT COLLATE NOCASE,
    RoomTypeID TEXT COLLATE NOCASE,
    RoomType TEXT COLLATE NOCASE,
    GuestName TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    AdultNum INTEGER DEFAULT 0,
    ChildNum INTEGER DEFAULT 0,
    UpdateTime TEXT,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX RoomGuestByReservation ON ReservationRoomGuest (ReservationID);

CREATE TABLE RoomOccupation (
    OccupationID INTEGER PRIMARY KEY AUTOINCREMENT,
    RoomID TEXT COLLATE NOCASE,
    BookTime TEXT,
    ReservationID TEXT COLLATE NOCASE,
    GuestName TEXT COLLATE NOCASE,
    IsDelete INTEGER NOT NULL DEFAULT 0
);

-- Covers the room search chart's statement, which reads every night of a range in one go.
CREATE INDEX OccupationByNight ON RoomOccupation (BookTime, RoomID, GuestName, IsDelete, ReservationID);
CREATE INDEX OccupationByReservation ON RoomOccupation (ReservationID);
-- A room is held by one live reservation per night. The program also adds this index when it
-- connects to a database made without it (unless double bookings stored earlier prevent it).
CREATE UNIQUE INDEX OccupationOncePerNight ON RoomOccupation (RoomID, BookTime) WHERE IsDelete = 0;

CREATE TABLE NameCount (
    Name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
    "Count" INTEGER DEFAULT 0
);

CREATE TABLE SysCaption (
    SectionName TEXT,
    CaptionName TEXT,
    Value TEXT,
    LangIndex INTEGER DEFAULT 1
);

CREATE INDEX CaptionByLanguage ON SysCaption (LangIndex);
