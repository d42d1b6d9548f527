#pragma once
// The title tree of a grid with multi-level titles: a caption "Amount|Planned" beside
// "Amount|Arrived" gives one cell "Amount" over the cells "Planned" and "Arrived". Every cell is a
// node; the columns' cells are the leaves.
//
// The children of a node form a ring: the last child's NextSibling is the first child, and a node
// without siblings is its own NextSibling. Only the root (the node without a parent) frees its
// descendants when it goes.

#include "platform/rtl/System.h"

class TColumnWub;

class THeadTreeNode {
public:
  THeadTreeNode() = default;
  THeadTreeNode(const String& ACaption, Integer AHeight, Integer AWidth)
      : caption_(ACaption), height_(AHeight), width_(AWidth) {}
  THeadTreeNode(const THeadTreeNode&) = delete;
  THeadTreeNode& operator=(const THeadTreeNode&) = delete;
  ~THeadTreeNode();

  // A new node right after AAfter among AAfter's siblings, with AAfter's parent. Raises "Node not
  // in Tree" unless AAfter is in this node's tree.
  THeadTreeNode* InsertAfter(THeadTreeNode* AAfter, const String& ACaption, Integer AHeight, Integer AWidth);
  // A new last child of ANode. Raises "Node not in Tree" unless ANode is in this node's tree.
  THeadTreeNode* AppendChild(THeadTreeNode* ANode, const String& ACaption, Integer AHeight, Integer AWidth);
  // Puts the siblings AFrom ... ATo under a new node captioned ACaption, AHeight high, which takes
  // their place; each of them loses AHeight of its height. Raises "Node not in Tree" unless AFrom
  // is in this node's tree, "ATo not in level" when ATo does not follow AFrom among its siblings.
  THeadTreeNode* GroupSiblings(THeadTreeNode* AFrom, THeadTreeNode* ATo, const String& ACaption, Integer AHeight);
  void FreeChildren();
  // ANode is this node, one of its siblings, or below one of them.
  bool HasNode(const THeadTreeNode* ANode) const;
  // The parents above the node (0 for the root).
  Integer Depth() const;

  // The siblings under one parent form a ring: the last one's next sibling is the first child, a
  // node without siblings is its own. The tree's own operations alone change its shape.
  THeadTreeNode* GetFirstChild() const { return firstChild_; }
  THeadTreeNode* GetNextSibling() const { return nextSibling_; }
  THeadTreeNode* GetParent() const { return parent_; }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }
  Integer GetHeight() const { return height_; }
  void SetHeight(Integer Value) { height_ = Value; }
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value) { width_ = Value; }
  // Room kept at the right of the cell for a sort marker: 0 or 16.
  Integer GetMarkerIndent() const { return markerIndent_; }
  void SetMarkerIndent(Integer Value) { markerIndent_ = Value; }
  // The vertical grid line between cells: 0 or 1.
  Integer GetLineWidth() const { return lineWidth_; }
  void SetLineWidth(Integer Value) { lineWidth_ = Value; }
  // The column of a leaf; nullptr for a group cell.
  TColumnWub* GetColumn() const { return column_; }
  void SetColumn(TColumnWub* Value) { column_ = Value; }

private:
  void RaiseUnlessFound(const THeadTreeNode* ANode) const;
  THeadTreeNode* LastSibling();

  THeadTreeNode* firstChild_ = nullptr;
  THeadTreeNode* nextSibling_ = this;
  THeadTreeNode* parent_ = nullptr;
  String caption_;
  Integer height_ = 0;
  Integer width_ = 0;
  Integer markerIndent_ = 0;
  Integer lineWidth_ = 0;
  TColumnWub* column_ = nullptr;
};

// Words of a text cut at the characters of Separators (a run of them cuts once; separators before
// the first word are skipped). A separator is a single-byte character, so the bytes of a UTF-8
// character never cut a word.
// The 1-based start of word N, or 0 when the text has fewer words.
Integer WordStart(Integer N, const String& S, const String& Separators);
String WordAt(Integer N, const String& S, const String& Separators);
// Word N, with its 1-based start in Pos (0 when missing).
String WordAndStart(Integer N, const String& S, const String& Separators, Integer& Pos);
