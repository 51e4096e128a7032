/*
 * Keeps an ordered list of owned items, where membership is maintained by the items themselves: an
 * item's constructor appends it to the collection and its destructor takes it out. Delete and
 * Clear therefore only delete items, and Add only has to adopt an item that did not register
 * itself.
 */
#include "platform/component/Collection.h"

namespace Bxr {

TCollectionItem::TCollectionItem(TCollection* collection) : TPersistent(collection), m_collection(collection)
{
    if (collection) {
        collection->m_items.append(this);
    }
}

TCollectionItem::~TCollectionItem()
{
    if (m_collection) {
        m_collection->m_items.removeOne(this);
    }
}

int TCollectionItem::Index() const
{
    return m_collection ? int(m_collection->m_items.indexOf(const_cast<TCollectionItem*>(this))) : -1;
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    // An index outside the list is ignored. Moving item 0 of A, B, C to index 2 gives B, C, A.
    if (current >= 0 && index >= 0 && index < m_collection->Count() && index != current) {
        m_collection->m_items.move(current, index);
    }
}

TPersistent* TCollectionItem::GetOwner() const
{
    return m_collection;
}

TCollection::TCollection(TCollectionItemFactory factory, QObject* owner)
    : TPersistent(owner), m_factory(std::move(factory)), m_owner(qobject_cast<TPersistent*>(owner))
{}

TCollection::~TCollection()
{
    // The items must go while m_items still exists, because their destructors use it.
    Clear();
}

TCollectionItem* TCollection::Add()
{
    TCollectionItem* item = m_factory(this);
    if (!m_items.contains(item)) {
        item->m_collection = this;
        item->setParent(this);
        m_items.append(item);
    }
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    delete m_items.at(index);
}

void TCollection::Clear()
{
    while (!m_items.isEmpty()) {
        delete m_items.last();
    }
}

void TCollection::Assign(const TPersistent* source)
{
    auto* other = qobject_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) {
        // Clear would otherwise delete the very items about to be copied.
        return;
    }
    Clear();
    for (TCollectionItem* item : other->m_items) {
        Add()->Assign(item);
    }
}

}   // namespace Bxr
