// The pretty-printing formatter: texts, break hints and boxes laid out on
// lines of 78 columns, new lines indented at most to column 68.
//
// A box opens at the current column with an indentation. Its break hints
// print as blanks or as a line break indented to the box's column plus the
// box's indentation plus the hint's offset:
//  - packing (hov): a hint breaks when what follows it up to the next hint
//    of the same box (or the box's end) does not fit on the line;
//  - consistent (hv): all hints break unless the whole box fits;
//  - vertical (v): every hint breaks;
//  - horizontal (h): no hint breaks.
// Material fits only with room to spare: a hint stays a blank when what
// follows it up to the next hint of its box (or the box's end) ends before
// the margin; pending material that reaches the margin forces the
// undecided hints before it to break. Texts are never cut. The outermost box is a packing
// box at column 0. flush() closes every open box; a hint whose size is
// still undecided then breaks. After a flush the formatter starts afresh.
//
// Only pending material is held (about a line's worth plus the open boxes),
// so arbitrarily long documents print in linear time and bounded memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zerl {

class Writer;

class Formatter {
 public:
  static constexpr std::int64_t kMargin = 78;
  static constexpr std::int64_t kMinSpaceLeft = 10;
  static constexpr std::int64_t kMaxIndent = kMargin - kMinSpaceLeft;

  // Writes to w; flush() also flushes w.
  explicit Formatter(Writer& w);
  // Appends to *buffer, which must outlive the formatter.
  explicit Formatter(std::string* buffer);
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  void open_hovbox(int indent) { open_box(BoxKind::Hov, indent); }
  void open_hvbox(int indent) { open_box(BoxKind::Hv, indent); }
  void open_vbox(int indent) { open_box(BoxKind::V, indent); }
  void open_hbox() { open_box(BoxKind::H, 0); }
  // Closing the outermost box is ignored.
  void close_box() {
    if (depth_ <= 1) return;
    if (head_ < tail_) {
      ++at(tail_ - 1).ends;
    } else {
      pop_box();
    }
    set_size(true);
    set_size(false);
    --depth_;
  }

  void print_string(std::string_view s) {
    const auto n = static_cast<std::int64_t>(s.size());
    if (head_ == tail_) {
      // Nothing pending: the text goes out at once.
      space_left_ -= n;
      emit(s.data(), s.size());
      left_total_ += n;
      right_total_ += n;
      return;
    }
    queue_text(s);
    // Mostly the head is still undecided and the line has room: nothing to do.
    if (at(head_).size >= 0 || right_total_ - left_total_ >= space_left_) advance_left();
  }
  void print_int(std::int64_t n);
  // nspaces blanks, or a line break indented by the box's indentation plus
  // offset.
  void print_break(int nspaces, int offset) {
    Token& t = push_token(Kind::Break, -right_total_, nspaces);
    t.arg = nspaces;
    t.offset = offset;
    set_size(true);
    scan_push(true);
  }
  void print_space() { print_break(1, 0); }
  // The same as print_string(s) then print_space().
  void print_string_space(std::string_view s) {
    print_string(s);
    print_space();
  }
  // The same as print_space() then print_string(s).
  void print_space_string(std::string_view s) {
    print_space();
    print_string(s);
  }

  // Closes every box, writes all pending material and flushes the Writer.
  void flush();

 private:
  enum class BoxKind : std::uint8_t { Hov, Hv, V, H, Fits };
  enum class Kind : std::uint8_t { Break, Begin };

  // A break or a box opening, with the texts that follow it up to the next
  // token: they are laid out right after it, whatever it decides.
  struct Token {
    std::int64_t size;    // negative: minus the running total at enqueue time
    std::int32_t length;  // width it adds to the running total: a break's blanks and the texts
    std::int32_t text;    // bytes of the texts, in text_
    std::int32_t arg;     // Break: blanks; Begin: indentation
    std::int32_t offset;  // Break: offset
    std::uint32_t ends;   // boxes that close right after it
    Kind kind;
    BoxKind box;
  };
  struct ScanEntry {
    std::int64_t total;  // running total after the token was queued
    std::int64_t index;  // absolute queue index of the token
    bool is_break;       // a break, else a box opening
  };
  struct OpenBox {
    BoxKind kind;
    std::int64_t width;  // space left when opened, minus the indentation
  };

  void open_box(BoxKind kind, int indent) {
    ++depth_;
    Token& t = push_token(Kind::Begin, -right_total_, 0);
    t.box = kind;
    t.arg = indent;
    t.offset = 0;
    scan_push(false);
  }

  Token& at(std::int64_t i) { return ring_[static_cast<std::size_t>(i) & mask_]; }

  // A new token at the end of the queue, for the caller to complete.
  Token& push_token(Kind kind, std::int64_t size, std::int32_t length) {
    if (static_cast<std::size_t>(tail_ - head_) > mask_) grow_queue();
    Token& t = at(tail_);
    ++tail_;
    t.size = size;
    t.length = length;
    t.text = 0;
    t.ends = 0;
    t.kind = kind;
    right_total_ += length;
    return t;
  }

  // The break or box opening just queued waits for its size, which the next
  // break of the same box or the box's end fixes.
  void scan_push(bool is_break) {
    if (scan_len_ == scan_cap_) grow_scan();
    scan_[scan_len_++] = ScanEntry{right_total_, tail_ - 1, is_break};
  }

  // Fixes the size of the break (is_break) or box opening on top of the scan
  // stack. An entry for material that printing has already passed makes the
  // whole stack obsolete.
  void set_size(bool is_break) {
    if (scan_len_ == 0) return;
    const ScanEntry& top = scan_[scan_len_ - 1];
    if (top.total < left_total_) {
      scan_len_ = 0;
      return;
    }
    if (top.is_break != is_break) return;
    if (top.index >= head_) at(top.index).size += right_total_;
    --scan_len_;
  }

  void pop_box() {
    if (boxes_len_ > 0) --boxes_len_;
  }

  // Copies n bytes; without a call when n <= 16.
  static void copy_bytes(char* dst, const char* src, std::size_t n) {
    if (n > 16) {
      std::memcpy(dst, src, n);
    } else if (n >= 8) {
      std::memcpy(dst, src, 8);
      std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(dst, src, 4);
      std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n > 0) {
      dst[0] = src[0];
      dst[n / 2] = src[n / 2];
      dst[n - 1] = src[n - 1];
    }
  }

  // Adds a text to the last pending token.
  void queue_text(std::string_view s) {
    const auto n = static_cast<std::int32_t>(s.size());
    if (text_len_ + s.size() > text_cap_) grow_text(s.size());
    copy_bytes(text_.get() + text_len_, s.data(), s.size());
    text_len_ += s.size();
    Token& last = at(tail_ - 1);
    last.length += n;
    last.text += n;
    right_total_ += n;
  }

  void reset();
  void grow_queue();
  void grow_scan();
  void grow_text(std::size_t more);
  void push_box(BoxKind kind, std::int64_t width);
  void advance_left();

  void emit(const char* s, std::size_t n) {
    if (out_len_ + n <= kOutput) {
      copy_bytes(out_ + out_len_, s, n);
      out_len_ += n;
    } else {
      emit_slow(s, n);
    }
  }
  void emit_slow(const char* s, std::size_t n);
  void emit_blanks(std::int64_t n);
  void drain_output();

  Writer* writer_ = nullptr;
  std::string* buffer_ = nullptr;

  // Pending tokens, a ring indexed by absolute position: [head_, tail_).
  std::unique_ptr<Token[]> ring_;
  std::size_t mask_;  // the ring's size minus 1; the size is a power of two
  std::int64_t head_ = 0;
  std::int64_t tail_ = 0;
  // The bytes of the pending texts, in order: [text_head_, text_len_).
  std::unique_ptr<char[]> text_;
  std::size_t text_cap_ = 0;
  std::size_t text_head_ = 0;
  std::size_t text_len_ = 0;

  std::unique_ptr<ScanEntry[]> scan_;
  std::size_t scan_len_ = 0;
  std::size_t scan_cap_ = 0;
  std::unique_ptr<OpenBox[]> boxes_;
  std::size_t boxes_len_ = 0;
  std::size_t boxes_cap_ = 0;

  std::int64_t space_left_ = kMargin;
  std::int64_t left_total_ = 1;
  std::int64_t right_total_ = 1;
  int depth_ = 0;

  // Laid-out output on its way to the Writer or buffer. The layout loop
  // writes fixed-size blocks and may run past kOutput into the slack.
  static constexpr std::size_t kOutput = 8192;
  static constexpr std::size_t kOutputSlack = 256;
  char out_[kOutput + kOutputSlack];
  std::size_t out_len_ = 0;
};

// The formatter of standard output; flushed when the job ends.
Formatter& std_formatter();

// A formatter over its own text buffer.
class StringFormatter : public Formatter {
 public:
  StringFormatter() : Formatter(&contents_) {}
  // Flushes, returns the text and leaves the buffer empty.
  std::string contents_and_reset();

 private:
  std::string contents_;
};

// The process-wide string formatter that printers render texts on.
StringFormatter& str_formatter();

}  // namespace zerl
