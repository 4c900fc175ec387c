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
#include <string>
#include <string_view>
#include <vector>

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
  void close_box();

  void print_string(std::string_view s);
  void print_int(std::int64_t n);
  // nspaces blanks, or a line break indented by the box's indentation plus
  // offset.
  void print_break(int nspaces, int offset);
  void print_space() { print_break(1, 0); }

  // Closes every box, writes all pending material and flushes the Writer.
  void flush();

 private:
  enum class BoxKind : std::uint8_t { Hov, Hv, V, H, Fits };
  enum class Kind : std::uint8_t { Text, Break, Begin };

  static constexpr std::size_t kInlineText = 8;

  struct Token {
    std::int64_t size;    // negative: minus the running total at enqueue time
    std::int64_t length;  // width it adds to the running total
    union {
      struct {
        std::int32_t arg1;  // Break: blanks; Begin: indentation
        std::int32_t arg2;  // Break: offset
      } args;
      char text[kInlineText];  // a short Text; longer ones are in text_
    } u;
    std::uint32_t ends;  // boxes that close right after it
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

  void open_box(BoxKind kind, int indent);
  bool queue_text(std::string_view s);
  void reset();
  Token& at(std::int64_t i) { return ring_[static_cast<std::size_t>(i) & mask_]; }
  Token& push_token(Kind kind, std::int64_t size, std::int64_t length);
  void grow_queue();
  void scan_push(bool is_break);
  void set_size(bool is_break);
  void advance_left();
  void format_token(const Token& t, std::int64_t size);
  void force_break_line();
  void break_new_line(std::int64_t offset, std::int64_t width);
  void break_same_line(std::int64_t width);

  void emit(const char* s, std::size_t n);
  void emit_blanks(std::int64_t n);
  void drain_output();

  Writer* writer_ = nullptr;
  std::string* buffer_ = nullptr;

  // Pending tokens, a ring indexed by absolute position: [head_, tail_).
  // Texts longer than kInlineText are text_[text_head_..], in order.
  std::vector<Token> ring_;  // its size is a power of two
  std::size_t mask_;
  std::int64_t head_ = 0;
  std::int64_t tail_ = 0;
  bool last_is_text_ = false;  // the last token is a Text
  std::string text_;
  std::size_t text_head_ = 0;

  std::vector<ScanEntry> scan_;
  std::vector<OpenBox> boxes_;

  std::int64_t space_left_ = kMargin;
  std::int64_t left_total_ = 1;
  std::int64_t right_total_ = 1;
  int depth_ = 0;

  // Laid-out output on its way to the Writer or buffer.
  static constexpr std::size_t kOutput = 4096;
  static constexpr std::size_t kOutputSlack = 128;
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
