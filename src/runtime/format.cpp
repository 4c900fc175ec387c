#include "runtime/format.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "runtime/job.hpp"
#include "runtime/writer.hpp"

// Small steps of the layout loop, inlined into their callers.
#define ZERL_HOT [[gnu::always_inline]] inline

namespace zerl {

namespace {

// Copies n <= 8 bytes without a call.
ZERL_HOT void copy_short(char* dst, const char* src, std::size_t n) {
  if (n >= 4) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 4, src + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(dst, src, 2);
    std::memcpy(dst + n - 2, src + n - 2, 2);
  } else if (n == 1) {
    *dst = *src;
  }
}

// The size given to material that must be printed while its size is still
// unknown, and the running total that forces everything out on a flush; no
// real output comes near it.
constexpr std::int64_t kInfinity = std::int64_t{1} << 60;

constexpr std::size_t kFirstRing = 256;  // a power of two

// The consumed prefix of the long texts is dropped once it is this long and
// at least as long as what remains.
constexpr std::size_t kTextCompactAt = 4096;

}  // namespace

Formatter::Formatter(Writer& w) : writer_(&w), ring_(kFirstRing), mask_(kFirstRing - 1) {
  reset();
}

Formatter::Formatter(std::string* buffer)
    : buffer_(buffer), ring_(kFirstRing), mask_(kFirstRing - 1) {
  reset();
}

// Empty state at column 0 with the outermost box open.
void Formatter::reset() {
  head_ = 0;
  tail_ = 0;
  text_.clear();
  text_head_ = 0;
  scan_.clear();
  boxes_.clear();
  space_left_ = kMargin;
  left_total_ = 1;
  right_total_ = 1;
  depth_ = 0;
  open_box(BoxKind::Hov, 0);
}

// A new token at the end of the queue, for the caller to complete.
ZERL_HOT Formatter::Token& Formatter::push_token(Kind kind, std::int64_t size,
                                                 std::int64_t length) {
  if (static_cast<std::size_t>(tail_ - head_) > mask_) grow_queue();
  Token& t = at(tail_);
  ++tail_;
  t.size = size;
  t.length = length;
  t.ends = 0;
  t.kind = kind;
  right_total_ += length;
  last_is_text_ = kind == Kind::Text;
  return t;
}

[[gnu::noinline]] void Formatter::grow_queue() {
  std::vector<Token> bigger(2 * ring_.size());
  const std::size_t old_mask = ring_.size() - 1;
  const std::size_t new_mask = bigger.size() - 1;
  for (std::int64_t i = head_; i < tail_; ++i) {
    bigger[static_cast<std::size_t>(i) & new_mask] = ring_[static_cast<std::size_t>(i) & old_mask];
  }
  ring_.swap(bigger);
  mask_ = new_mask;
}

// The break or box opening just queued waits for its size, which the next
// break of the same box or the box's end fixes; a break first fixes the
// size of the previous break of its box.
ZERL_HOT void Formatter::scan_push(bool is_break) {
  if (is_break) set_size(true);
  scan_.push_back({right_total_, tail_ - 1, is_break});
}

// Fixes the size of the break (is_break) or box opening on top of the scan
// stack. An entry for material that printing has already passed makes the
// whole stack obsolete.
ZERL_HOT void Formatter::set_size(bool is_break) {
  if (scan_.empty()) return;
  const ScanEntry& top = scan_.back();
  if (top.total < left_total_) {
    scan_.clear();
    return;
  }
  if (top.is_break != is_break) return;
  if (top.index >= head_) {
    at(top.index).size += right_total_;
  }
  scan_.pop_back();
}

ZERL_HOT void Formatter::emit(const char* s, std::size_t n) {
  if (out_len_ >= kOutput) drain_output();
  if (n <= kOutputSlack) {
    std::memcpy(out_ + out_len_, s, n);
    out_len_ += n;
    return;
  }
  drain_output();
  if (writer_ != nullptr) {
    writer_->put(std::string_view(s, n));
  } else {
    buffer_->append(s, n);
  }
}

ZERL_HOT void Formatter::emit_blanks(std::int64_t n) {
  while (n > 0) {
    if (out_len_ >= kOutput) drain_output();
    if (n == 1) {
      out_[out_len_++] = ' ';
      return;
    }
    auto k = static_cast<std::size_t>(std::min<std::int64_t>(n, kOutputSlack));
    std::memset(out_ + out_len_, ' ', k);
    out_len_ += k;
    n -= static_cast<std::int64_t>(k);
  }
}

void Formatter::drain_output() {
  if (out_len_ == 0) return;
  std::size_t n = out_len_;
  out_len_ = 0;
  if (writer_ != nullptr) {
    writer_->put(std::string_view(out_, n));
  } else {
    buffer_->append(out_, n);
  }
}

// A box cannot open to the right of the maximum indentation: the enclosing
// box breaks its line first, unless it is on one line by choice.
void Formatter::force_break_line() {
  // The outermost box opens at column 0, so there always is an enclosing box.
  if (boxes_.empty()) return;
  const OpenBox& box = boxes_.back();
  if (box.width > space_left_ && box.kind != BoxKind::Fits && box.kind != BoxKind::H) {
    break_new_line(0, box.width);
  }
}

ZERL_HOT void Formatter::break_new_line(std::int64_t offset, std::int64_t width) {
  std::int64_t indent = std::min(kMargin - width + offset, kMaxIndent);
  space_left_ = kMargin - indent;
  if (out_len_ >= kOutput) drain_output();
  out_[out_len_++] = '\n';
  emit_blanks(indent);
}

ZERL_HOT void Formatter::break_same_line(std::int64_t width) {
  space_left_ -= width;
  emit_blanks(width);
}

ZERL_HOT void Formatter::format_token(const Token& t, std::int64_t size) {
  switch (t.kind) {
    case Kind::Text: {
      auto n = static_cast<std::size_t>(t.length);
      space_left_ -= size;
      if (n <= kInlineText) {
        // The output buffer has slack for a whole inline text.
        if (out_len_ >= kOutput) drain_output();
        std::memcpy(out_ + out_len_, t.u.text, kInlineText);
        out_len_ += n;
      } else {
        emit(text_.data() + text_head_, n);
        text_head_ += n;
      }
      break;
    }
    case Kind::Begin: {
      if (kMargin - space_left_ > kMaxIndent) force_break_line();
      std::int64_t width = space_left_ - t.u.args.arg1;
      BoxKind kind = t.box;
      if (kind != BoxKind::V && size <= space_left_) kind = BoxKind::Fits;
      boxes_.push_back({kind, width});
      break;
    }
    case Kind::Break: {
      if (boxes_.empty()) break;
      const OpenBox& box = boxes_.back();
      switch (box.kind) {
        case BoxKind::Hov:
          if (size > space_left_) {
            break_new_line(t.u.args.arg2, box.width);
          } else {
            break_same_line(t.u.args.arg1);
          }
          break;
        case BoxKind::Hv:
        case BoxKind::V:
          break_new_line(t.u.args.arg2, box.width);
          break;
        case BoxKind::H:
        case BoxKind::Fits:
          break_same_line(t.u.args.arg1);
          break;
      }
      break;
    }
  }
}

// Prints queued tokens while their size is known, or while the pending
// material does not leave the line room to spare (then an unknown size
// counts as infinite).
void Formatter::advance_left() {
  while (head_ < tail_) {
    const Token& t = at(head_);
    if (t.size < 0 && right_total_ - left_total_ < space_left_) break;
    ++head_;
    format_token(t, t.size < 0 ? kInfinity : t.size);
    left_total_ += t.length;
    for (std::uint32_t i = 0; i < t.ends && !boxes_.empty(); ++i) boxes_.pop_back();
  }
  if (head_ == tail_) {
    text_.clear();
    text_head_ = 0;
  } else if (text_head_ >= kTextCompactAt && 2 * text_head_ >= text_.size()) {
    text_.erase(0, text_head_);
    text_head_ = 0;
  }
}

void Formatter::open_box(BoxKind kind, int indent) {
  ++depth_;
  Token& t = push_token(Kind::Begin, -right_total_, 0);
  t.box = kind;
  t.u.args.arg1 = indent;
  scan_push(false);
}

// A box's end is kept with the token before it, which is laid out just
// before it; with nothing pending it takes effect at once. Texts do not look
// at the open boxes, so a text may still join a text before a box's end.
void Formatter::close_box() {
  if (depth_ <= 1) return;
  if (head_ < tail_) {
    ++at(tail_ - 1).ends;
  } else if (!boxes_.empty()) {
    boxes_.pop_back();
  }
  set_size(true);
  set_size(false);
  --depth_;
}

void Formatter::print_string(std::string_view s) {
  const std::size_t n = s.size();
  if (n <= kInlineText && !last_is_text_ && head_ != tail_) [[likely]] {
    auto len = static_cast<std::int64_t>(n);
    copy_short(push_token(Kind::Text, len, len).u.text, s.data(), n);
  } else if (!queue_text(s)) {
    return;
  }
  // Mostly the head is still undecided and the line has room: nothing to do.
  if (at(head_).size >= 0 || right_total_ - left_total_ >= space_left_) advance_left();
}

// The less common texts: with nothing pending (printed at once, returns
// false), long, or after another text.
bool Formatter::queue_text(std::string_view s) {
  const std::size_t n = s.size();
  const auto len = static_cast<std::int64_t>(n);
  if (head_ == tail_) {
    // Nothing pending: the text goes out at once.
    space_left_ -= len;
    emit(s.data(), n);
    left_total_ += len;
    right_total_ += len;
    return false;
  }
  if (last_is_text_) {
    // Adjacent texts are laid out as one.
    Token& last = at(tail_ - 1);
    auto old = static_cast<std::size_t>(last.length);
    if (old + n <= kInlineText) {
      copy_short(last.u.text + old, s.data(), n);
    } else {
      if (old <= kInlineText) text_.append(last.u.text, old);
      text_.append(s);
    }
    last.size += len;
    last.length += len;
    right_total_ += len;
  } else {
    Token& t = push_token(Kind::Text, len, len);
    if (n <= kInlineText) {
      copy_short(t.u.text, s.data(), n);
    } else {
      text_.append(s);
    }
  }
  return true;
}

void Formatter::print_int(std::int64_t n) {
  char tmp[24];
  auto res = std::to_chars(tmp, tmp + sizeof tmp, n);
  print_string(std::string_view(tmp, static_cast<std::size_t>(res.ptr - tmp)));
}

void Formatter::print_break(int nspaces, int offset) {
  Token& t = push_token(Kind::Break, -right_total_, nspaces);
  t.u.args.arg1 = nspaces;
  t.u.args.arg2 = offset;
  scan_push(true);
}

void Formatter::flush() {
  while (depth_ > 1) close_box();
  right_total_ = kInfinity;
  advance_left();
  reset();
  drain_output();
  if (writer_ != nullptr) writer_->flush();
}

Formatter& std_formatter() {
  static Formatter f(out());
  static const bool hooked = [] {
    at_exit([] { std_formatter().flush(); });
    return true;
  }();
  (void)hooked;
  return f;
}

StringFormatter& str_formatter() {
  static StringFormatter f;
  return f;
}

std::string StringFormatter::contents_and_reset() {
  flush();
  std::string text;
  text.swap(contents_);
  return text;
}

}  // namespace zerl
