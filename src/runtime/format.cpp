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

// The size given to material that must be printed while its size is still
// unknown, and the running total that forces everything out on a flush; no
// real output comes near it.
constexpr std::int64_t kInfinity = std::int64_t{1} << 60;

constexpr std::size_t kFirstRing = 256;  // a power of two
constexpr std::size_t kFirstStack = 64;
constexpr std::size_t kFirstText = 4096;

// A line break and the most blanks written at once.
constexpr std::int64_t kBlankRun = 80;
constexpr char kNewlineBlanks[] =
    "\n                                                                                ";
static_assert(sizeof kNewlineBlanks == kBlankRun + 2);

// Texts up to this length are copied as one fixed-size block: the text
// buffer has that much room after its end, the output buffer more.
constexpr std::size_t kTextRun = 16;

// A copy of the n pending elements of [data, data + n) in a new array of cap.
template <class T>
std::unique_ptr<T[]> regrown(const std::unique_ptr<T[]>& data, std::size_t n, std::size_t cap) {
  auto bigger = std::make_unique_for_overwrite<T[]>(cap);
  if (n > 0) std::memcpy(bigger.get(), data.get(), n * sizeof(T));
  return bigger;
}

}  // namespace

Formatter::Formatter(Writer& w) : writer_(&w) { reset(); }

Formatter::Formatter(std::string* buffer) : buffer_(buffer) { reset(); }

// Empty state at column 0 with the outermost box open.
void Formatter::reset() {
  if (!ring_) {
    ring_ = std::make_unique_for_overwrite<Token[]>(kFirstRing);
    mask_ = kFirstRing - 1;
    text_ = std::make_unique_for_overwrite<char[]>(kFirstText + kTextRun);
    text_cap_ = kFirstText;
    scan_ = std::make_unique_for_overwrite<ScanEntry[]>(kFirstStack);
    scan_cap_ = kFirstStack;
    boxes_ = std::make_unique_for_overwrite<OpenBox[]>(kFirstStack);
    boxes_cap_ = kFirstStack;
  }
  head_ = 0;
  tail_ = 0;
  text_head_ = 0;
  text_len_ = 0;
  scan_len_ = 0;
  boxes_len_ = 0;
  space_left_ = kMargin;
  left_total_ = 1;
  right_total_ = 1;
  depth_ = 0;
  open_box(BoxKind::Hov, 0);
}

[[gnu::noinline]] void Formatter::grow_queue() {
  const std::size_t size = mask_ + 1;
  auto bigger = std::make_unique_for_overwrite<Token[]>(2 * size);
  const std::size_t new_mask = 2 * size - 1;
  for (std::int64_t i = head_; i < tail_; ++i) {
    bigger[static_cast<std::size_t>(i) & new_mask] = ring_[static_cast<std::size_t>(i) & mask_];
  }
  ring_ = std::move(bigger);
  mask_ = new_mask;
}

[[gnu::noinline]] void Formatter::grow_scan() {
  scan_ = regrown(scan_, scan_len_, 2 * scan_cap_);
  scan_cap_ *= 2;
}

// Room for more bytes of text: the printed prefix goes first, then the
// buffer doubles as needed.
[[gnu::noinline]] void Formatter::grow_text(std::size_t more) {
  const std::size_t pending = text_len_ - text_head_;
  std::size_t cap = text_cap_;
  while (pending + more > cap) cap *= 2;
  if (cap == text_cap_) {
    std::memmove(text_.get(), text_.get() + text_head_, pending);
  } else {
    auto bigger = std::make_unique_for_overwrite<char[]>(cap + kTextRun);
    std::memcpy(bigger.get(), text_.get() + text_head_, pending);
    text_ = std::move(bigger);
    text_cap_ = cap;
  }
  text_head_ = 0;
  text_len_ = pending;
}

ZERL_HOT void Formatter::push_box(BoxKind kind, std::int64_t width) {
  if (boxes_len_ == boxes_cap_) {
    boxes_ = regrown(boxes_, boxes_len_, 2 * boxes_cap_);
    boxes_cap_ *= 2;
  }
  boxes_[boxes_len_++] = OpenBox{kind, width};
}

void Formatter::emit_slow(const char* s, std::size_t n) {
  drain_output();
  if (n <= kOutput) {
    std::memcpy(out_, s, n);
    out_len_ = n;
  } else if (writer_ != nullptr) {
    writer_->put(std::string_view(s, n));
  } else {
    buffer_->append(s, n);
  }
}

void Formatter::emit_blanks(std::int64_t n) {
  while (n > 0) {
    const std::int64_t k = std::min<std::int64_t>(n, kBlankRun);
    emit(kNewlineBlanks + 1, static_cast<std::size_t>(k));
    n -= k;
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

// Prints queued tokens while their size is known, or while the pending
// material does not leave the line room to spare (then an unknown size
// counts as infinite). The state it changes is kept in locals on the way.
void Formatter::advance_left() {
  std::int64_t head = head_;
  std::int64_t left_total = left_total_;
  std::int64_t space_left = space_left_;
  const std::int64_t pending_end = right_total_;
  char* o = out_ + out_len_;
  const char* text = text_.get() + text_head_;
  while (head < tail_) {
    const Token& t = ring_[static_cast<std::size_t>(head) & mask_];
    std::int64_t size = t.size;
    if (size < 0) {
      if (pending_end - left_total < space_left) break;
      size = kInfinity;
    }
    ++head;
    if (o >= out_ + kOutput) {
      out_len_ = static_cast<std::size_t>(o - out_);
      drain_output();
      o = out_;
    }
    // The line break before the token, with the width of the box whose
    // indentation it takes, or the break's blanks.
    bool newline = false;
    std::int64_t width = 0;
    std::int64_t blanks = 0;
    if (t.kind == Kind::Begin) {
      // A box cannot open to the right of the maximum indentation: the
      // enclosing box breaks its line first, unless it is on one line by
      // choice. The outermost box opens at column 0, so there always is an
      // enclosing box.
      if (kMargin - space_left > kMaxIndent && boxes_len_ > 0) {
        const OpenBox& box = boxes_[boxes_len_ - 1];
        if (box.width > space_left && box.kind != BoxKind::Fits && box.kind != BoxKind::H) {
          newline = true;
          width = box.width;
        }
      }
    } else if (boxes_len_ > 0) {
      const OpenBox& box = boxes_[boxes_len_ - 1];
      const bool breaks = box.kind == BoxKind::Hv || box.kind == BoxKind::V ||
                          (box.kind == BoxKind::Hov && size > space_left);
      if (breaks) {
        newline = true;
        width = box.width - t.offset;
      } else {
        blanks = t.arg;
      }
    }
    if (newline) {
      const std::int64_t indent = std::min(kMargin - width, kMaxIndent);
      space_left = kMargin - indent;
      std::memcpy(o, kNewlineBlanks, kBlankRun + 1);
      o += 1 + std::max<std::int64_t>(indent, 0);
    } else if (blanks == 1) {
      space_left -= 1;
      *o++ = ' ';
    } else if (blanks > 0) {
      space_left -= blanks;
      if (blanks <= kBlankRun) {
        std::memcpy(o, kNewlineBlanks + 1, kBlankRun);
        o += blanks;
      } else {
        out_len_ = static_cast<std::size_t>(o - out_);
        emit_blanks(blanks);
        o = out_ + out_len_;
      }
    }
    if (t.kind == Kind::Begin) {
      BoxKind kind = t.box;
      if (kind != BoxKind::V && size <= space_left) kind = BoxKind::Fits;
      push_box(kind, space_left - t.arg);
    }
    if (t.text > 0) {
      const auto n = static_cast<std::size_t>(t.text);
      space_left -= t.text;
      if (n <= kTextRun) {
        std::memcpy(o, text, kTextRun);
        o += n;
      } else {
        out_len_ = static_cast<std::size_t>(o - out_);
        emit(text, n);
        o = out_ + out_len_;
      }
      text += n;
    }
    left_total += t.length;
    boxes_len_ -= std::min<std::size_t>(t.ends, boxes_len_);
  }
  out_len_ = static_cast<std::size_t>(o - out_);
  head_ = head;
  left_total_ = left_total;
  space_left_ = space_left;
  if (head == tail_) {
    text_head_ = 0;
    text_len_ = 0;
  } else {
    text_head_ = static_cast<std::size_t>(text - text_.get());
  }
}

void Formatter::print_int(std::int64_t n) {
  char tmp[24];
  auto res = std::to_chars(tmp, tmp + sizeof tmp, n);
  print_string(std::string_view(tmp, static_cast<std::size_t>(res.ptr - tmp)));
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
