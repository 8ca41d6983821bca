/*
 * Stores owned values under string keys in singly linked chains, one per power-of-two bucket
 * chosen by masking the key's hash. Add links a new node through FindLink and Get walks the chain.
 * FMask must always equal the bucket count minus one, so that Get looks in the bucket where Insert
 * put the node.
 */
#include "core/HashClasses.h"

#include <QByteArray>

struct THashTable::TNode {
    TNode* Next = nullptr;
    QString Key;
    quint32 Hash = 0;
    std::unique_ptr<THashValue> Value;
};

THashTable::THashTable()
{
    Clear();
}

THashTable::~THashTable()
{
    FreeNodes();
}

quint32 THashTable::Hash(const QString& key)
{
    quint32 h = 0;
    for (const char byte : key.toUtf8())
        h = h * 5 + static_cast<quint32>(static_cast<unsigned char>(byte)) * 37;
    return h;
}

int THashTable::CapacityFor(int n)
{
    Q_ASSERT(n > 0);
    int capacity = 1;
    // n = 64 doubles 1 up to 128, because 64 itself is not greater than n.
    while (capacity <= n)
        capacity <<= 1;
    return capacity;
}

// The slot that points at the first node with the key, or the empty slot at the end of its chain.
THashTable::TNode** THashTable::FindLink(std::vector<TNode*>& buckets, const QString& key, quint32 hash) const
{
    TNode** slot = &buckets[hash & static_cast<quint32>(buckets.size() - 1)];
    while (*slot && (*slot)->Key != key)
        slot = &(*slot)->Next;
    return slot;
}

void THashTable::Insert(std::vector<TNode*>& buckets, TNode* node) const
{
    TNode** slot = FindLink(buckets, node->Key, node->Hash);
    node->Next = *slot;
    *slot = node;
}

void THashTable::Add(const QString& key, THashValue* value)
{
    Add(key, std::unique_ptr<THashValue>(value));
}

void THashTable::Add(const QString& key, std::unique_ptr<THashValue> value)
{
    auto* node = new TNode;
    node->Key = key;
    node->Hash = Hash(key);
    node->Value = std::move(value);
    Insert(FBuckets, node);
    // With 32 buckets, the 32nd entry calls Resize(64), which CapacityFor turns into 128 buckets.
    if (++FCount == FCapacity)
        Resize(FCapacity * 2);
}

THashValue* THashTable::Get(const QString& key) const
{
    for (TNode* node = FBuckets[Hash(key) & static_cast<quint32>(FMask)]; node; node = node->Next) {
        if (node->Key == key)
            return node->Value.get();
    }
    return nullptr;
}

void THashTable::Resize(int n)
{
    FCapacity = CapacityFor(n);
    FMask = FCapacity - 1;
    // Only the links of the nodes change, so each value keeps its address across a resize.
    std::vector<TNode*> previous = std::move(FBuckets);
    FBuckets.assign(static_cast<size_t>(FCapacity), nullptr);
    for (TNode* head : previous) {
        while (head) {
            TNode* next = head->Next;
            Insert(FBuckets, head);
            head = next;
        }
    }
}

void THashTable::FreeNodes()
{
    for (TNode*& head : FBuckets) {
        while (head) {
            TNode* next = head->Next;
            delete head;
            head = next;
        }
    }
}

void THashTable::Clear()
{
    FreeNodes();
    FCount = 0;
    // The capacity is zero only on the first call, from the constructor; later calls keep the
    // grown size.
    if (FCapacity == 0)
        FCapacity = InitialCapacity;
    FMask = FCapacity - 1;
    FBuckets.assign(static_cast<size_t>(FCapacity), nullptr);
}
