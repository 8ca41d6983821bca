#pragma once

#include <QByteArray>
#include <QString>

// A reservation's card number and security code are stored sealed: authenticated encryption
// (libsodium secretbox, a random nonce per value) with a key that is kept outside the database,
// in the key file "CardData.key" of the data folder (32 random bytes, readable by its owner
// only), made the first time a value is sealed. A copy of the database or of a backup without
// that file gives up no card data.
//
// A stored value is "sbx1:" followed by the base64 of nonce and ciphertext. Values stored in
// clear by older versions are read as they are and sealed when the reservation is next saved.
// A sealed value that cannot be opened (the key file is missing or is another one) stays
// sealed in memory, shows as unavailable and is written back unchanged, so that nothing is lost
// and it opens again once the right key file is back.
class TCardDataCipher {
public:
    // On the key file of the data folder (ConfigManager's).
    TCardDataCipher();
    explicit TCardDataCipher(const QString& keyFile);
    ~TCardDataCipher();
    TCardDataCipher(const TCardDataCipher&) = delete;
    TCardDataCipher& operator=(const TCardDataCipher&) = delete;

    // The stored form of a value: empty stays empty, a value that is sealed already stays as it
    // is, anything else is sealed with the key (made now when there is no key file). Raises
    // EAppError when there is no key and none can be made, rather than store the value in clear.
    QString Seal(const QString& value);
    // The value as the program uses it: clear text as stored, a sealed value opened with the key,
    // or the sealed value itself when it cannot be opened.
    QString Open(const QString& stored);

    // Whether the value is in the sealed form: a value that Open could not open is.
    static bool IsSealed(const QString& value);
    static QString KeyFileName();

private:
    // Reads the key file once; false when there is none or it is not a key.
    bool LoadKey();
    // Makes a new key file, owner-only, unless another program made one meanwhile.
    void CreateKey();

    QString FKeyFile;
    QByteArray FKey;
    bool FKeyLoaded = false;
};
