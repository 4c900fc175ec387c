// Shape checks of balanced trees for the tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/dsset.hpp"

namespace pg_data_test {

// "(" left value right ")" for every node, values as the formatter gives.
template <class T, class F>
std::string show(const zerl::Dsset::AvlTree::Node<T>* n, const F& f) {
  if (!n) return "";
  return "(" + show(n->left, f) + f(n->value()) + show(n->right, f) + ")";
}
template <class T, class F>
std::string show(const zerl::Dsset::AvlTree::Tree<T>& t, const F& f) {
  return show(t.root(), f);
}
template <class T>
std::string show(const zerl::Dsset::AvlTree::Tree<T>& t) {
  return show(t.root(), [](const T& x) { return std::to_string(x); });
}

// Whether every stored height is 1 + the larger child's and the children's
// heights differ by at most 2.
template <class T>
bool balanced(const zerl::Dsset::AvlTree::Node<T>* n, std::int32_t* h = nullptr) {
  std::int32_t hl = 0, hr = 0, own = 0;
  if (n) {
    if (!balanced(n->left, &hl) || !balanced(n->right, &hr)) return false;
    own = 1 + (hl > hr ? hl : hr);
    if (own != n->height || std::abs(hl - hr) > 2) return false;
  }
  if (h) *h = own;
  return true;
}
template <class T>
bool balanced(const zerl::Dsset::AvlTree::Tree<T>& t) {
  return balanced(t.root());
}

}  // namespace pg_data_test
