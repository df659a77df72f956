/*
 * Owns heap-allocated nodes joined by Next and Prev pointers, with Head, Tail and Count kept in
 * step by each link and unlink. An empty list has both ends null, and the outer neighbours of the
 * end nodes are null as well. A node pointer stays usable until that node is deleted, so callers
 * can hold one and later insert before it or remove it without a search.
 */
#pragma once

#include "CoreTypes.h"

#include <utility>

// A doubly linked list whose nodes stay put while others are added or removed.
template <typename ElementType>
class TDoubleLinkedList
{
public:
	class TDoubleLinkedListNode
	{
	public:
		explicit TDoubleLinkedListNode(const ElementType& In) : Value(In) {}
		explicit TDoubleLinkedListNode(ElementType&& In) : Value(std::move(In)) {}
		const ElementType& GetValue() const { return Value; }
		ElementType& GetValue() { return Value; }
		TDoubleLinkedListNode* GetNextNode() const { return Next; }
		TDoubleLinkedListNode* GetPrevNode() const { return Prev; }

	private:
		friend class TDoubleLinkedList;
		ElementType Value;
		TDoubleLinkedListNode* Next = nullptr;
		TDoubleLinkedListNode* Prev = nullptr;
	};

	TDoubleLinkedList() = default;
	// Copying is disabled because two lists holding the same nodes would each delete them.
	TDoubleLinkedList(const TDoubleLinkedList&) = delete;
	TDoubleLinkedList& operator=(const TDoubleLinkedList&) = delete;
	~TDoubleLinkedList() { Empty(); }

	int32 Num() const { return Count; }
	bool IsEmpty() const { return Count == 0; }
	TDoubleLinkedListNode* GetHead() const { return Head; }
	TDoubleLinkedListNode* GetTail() const { return Tail; }

	bool AddHead(const ElementType& In) { return LinkHead(new TDoubleLinkedListNode(In)); }
	bool AddTail(const ElementType& In) { return LinkTail(new TDoubleLinkedListNode(In)); }
	bool AddTail(ElementType&& In) { return LinkTail(new TDoubleLinkedListNode(std::move(In))); }
	// Inserts before the given node; a null node appends.
	bool InsertNode(const ElementType& In, TDoubleLinkedListNode* Before)
	{
		if (!Before) return AddTail(In);
		auto* Node = new TDoubleLinkedListNode(In);
		Node->Next = Before;
		Node->Prev = Before->Prev;
		// Before->Prev must still be the old neighbour here. Inserting B before C in A, C makes A
		// point to B, and only then does C point back to B; without a predecessor, the new node
		// becomes the head.
		if (Before->Prev) Before->Prev->Next = Node; else Head = Node;
		Before->Prev = Node;
		++Count;
		return true;
	}
	TDoubleLinkedListNode* FindNode(const ElementType& In) const
	{
		for (auto* N = Head; N; N = N->Next) { if (N->Value == In) return N; }
		return nullptr;
	}
	bool Contains(const ElementType& In) const { return FindNode(In) != nullptr; }
	// Node must belong to this list, since its neighbours and this list's ends and count are
	// updated. With bDeleteNode false the node is only unlinked: the caller then owns it, and its
	// own Next and Prev keep their old values.
	void RemoveNode(TDoubleLinkedListNode* Node, bool bDeleteNode = true)
	{
		if (!Node) return;
		if (Node->Prev) Node->Prev->Next = Node->Next; else Head = Node->Next;
		if (Node->Next) Node->Next->Prev = Node->Prev; else Tail = Node->Prev;
		--Count;
		if (bDeleteNode) delete Node;
	}
	void RemoveNode(const ElementType& In) { RemoveNode(FindNode(In)); }
	void Empty()
	{
		for (auto* N = Head; N;)
		{
			// The successor is read first because the node is gone after delete.
			auto* Next = N->Next;
			delete N;
			N = Next;
		}
		Head = Tail = nullptr;
		Count = 0;
	}

	class TIterator
	{
	public:
		explicit TIterator(TDoubleLinkedListNode* In) : Node(In) {}
		ElementType& operator*() const { return Node->GetValue(); }
		// Advancing reads the current node, so that node must not be deleted before the step.
		TIterator& operator++() { Node = Node->GetNextNode(); return *this; }
		bool operator!=(const TIterator& Other) const { return Node != Other.Node; }

	private:
		TDoubleLinkedListNode* Node;
	};
	TIterator begin() const { return TIterator(Head); }
	TIterator end() const { return TIterator(nullptr); }

private:
	bool LinkHead(TDoubleLinkedListNode* Node)
	{
		// A new node's Prev is already null, so only the forward link needs setting. In an empty
		// list the node becomes both head and tail.
		Node->Next = Head;
		if (Head) Head->Prev = Node; else Tail = Node;
		Head = Node;
		++Count;
		return true;
	}
	bool LinkTail(TDoubleLinkedListNode* Node)
	{
		Node->Prev = Tail;
		if (Tail) Tail->Next = Node; else Head = Node;
		Tail = Node;
		++Count;
		return true;
	}

	TDoubleLinkedListNode* Head = nullptr;
	TDoubleLinkedListNode* Tail = nullptr;
	int32 Count = 0;
};
