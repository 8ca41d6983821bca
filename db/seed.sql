-- What a new Ostrakon Lite database starts with: the built-in administrator "Admin" (empty
-- password: its digest is the MD5 of the empty text) and the pay methods (lookup kind 4).
-- Cash is a system item and cannot be deleted. Each statement ends with a semicolon at the end
-- of a line and no literal holds a semicolon.

INSERT INTO SysUser (ID, Name, Code, Password, Phone, Status, RoleID, IsDelete)
VALUES ('{0CB966CE-97FC-4E06-8E42-BC7946880687}', 'Admin', '', 'D41D8CD98F00B204E9800998ECF8427E', '', 1, 1, 0);

INSERT INTO Lookup (ID, Code, Name, Description, LookupID, IsSystem, IsDelete) VALUES
    ('{151D03A7-888A-44D5-A288-9440FBAE3A66}', 'CASH', 'Cash', '', 4, 1, 0),
    ('{F2D19AC8-8224-460D-8034-6030FB09961E}', 'VISA', 'Visa', '', 4, 0, 0),
    ('{7F477A28-7D33-4452-81D9-9A4100656D96}', 'MC', 'MasterCard', '', 4, 0, 0),
    ('{6505523E-0946-4D45-8C6F-D2FA22163C51}', 'AMEX', 'American Express', '', 4, 0, 0),
    ('{1DA146A7-2CE3-4D2F-B80A-DE412381FB5A}', 'BANK', 'Bank Transfer', '', 4, 0, 0),
    ('{845F6D32-7A67-4EF2-B6D2-7BF27A03A5FF}', 'CHEQUE', 'Cheque', '', 4, 0, 0);
