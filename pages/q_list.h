#pragma once

#include <QLoggingCategory>
#include <new>
#include <span>

Q_DECLARE_LOGGING_CATEGORY(lcList)

namespace vellumo {

// Element identity for QList::Find; element types with an identity of their own
// provide an overload.
template <typename T>
bool IsSameElement(const T& a, const T& b)
{
    return a == b;
}

// The program's own list: a singly linked chain holding only its first node.
// Counting, indexing and appending walk the chain; positions count from 0.
template <typename T>
class QList {
public:
    QList() = default;
    QList(const QList&) = delete;
    QList& operator=(const QList&) = delete;
    ~QList() { RemoveAll(); }

    int GetCount() const
    {
        int count = 0;
        for (const Node* n = m_first; n; n = n->next)
            ++count;
        return count;
    }

    // An index past the end (of a non-empty list) is reported and yields an
    // empty element; a negative index walks no link.
    void At(int index, T& out) const
    {
        const Node* n = m_first;
        if (!n) {
            out = T();
            return;
        }
        for (int i = 0; i < index && n; ++i)
            n = n->next;
        if (!n) {
            qCDebug(lcList, "QList<T>::At(");
            out = T();
            return;
        }
        out = n->value;
    }

    void Append(const T& element) { AppendAll(std::span<const T>(&element, 1)); }

    // Appends elements in their order with one walk to the end, however many
    // come: filling a list stays linear. Stops at the first node that cannot be
    // allocated, reporting it as Append does. The number appended.
    template <typename Range>
    int AppendAll(const Range& elements)
    {
        Node** link = &m_first;
        while (*link)
            link = &(*link)->next;
        int appended = 0;
        for (const T& element : elements) {
            Node* node = new (std::nothrow) Node{element, nullptr};
            if (!node) {
                qCDebug(lcList, "QList<T>::Append\n");
                break;
            }
            *link = node;
            link = &node->next;
            ++appended;
        }
        return appended;
    }

    // Calls `visit` with each element from the first, in one walk.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (const Node* n = m_first; n; n = n->next)
            visit(n->value);
    }

    // 1 when replaced; 0 for an index outside 0 .. count - 1.
    int Replace(int index, const T& element)
    {
        if (index < 0)
            return 0;
        Node** link = &m_first;
        for (int i = 0; i < index && *link; ++i)
            link = &(*link)->next;
        if (!*link)
            return 0;
        Node* node = new (std::nothrow) Node{element, (*link)->next};
        if (!node) {
            qCDebug(lcList, "QList<T>::Replace");
            return 0;
        }
        delete *link;
        *link = node;
        return 1;
    }

    int Find(const T& element) const
    {
        const int count = GetCount();
        T current;
        for (int i = 0; i < count; ++i) {
            At(i, current);
            if (IsSameElement(current, element))
                return i;
        }
        return -1;
    }

    void RemoveAt(int index)
    {
        if (index < 0)
            return;
        Node** link = &m_first;
        for (int i = 0; i < index && *link; ++i)
            link = &(*link)->next;
        if (Node* node = *link) {
            *link = node->next;
            delete node;
        }
    }

    void RemoveAll()
    {
        while (Node* node = m_first) {
            m_first = node->next;
            delete node;
        }
    }

private:
    struct Node {
        T value;
        Node* next;
    };
    Node* m_first = nullptr;
};

} // namespace vellumo
