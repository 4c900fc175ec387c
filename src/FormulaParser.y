// The ZERL formula grammar. Three pseudo tokens select the start symbol;
// values are plain numbers (FormulaParserCore.hpp).
%code requires {
#include <cstdint>
namespace zerl::parser_detail { struct ParseContext; }
#define YYSTYPE_IS_TRIVIAL 1
}

%code {
#include <vector>

#include "FormulaLexer.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "FormulaParserCore.hpp"
#include "runtime/zeroed.hpp"
// Deep nesting is bounded by memory, not by the engine's default of 10000.
#define YYMAXDEPTH 100000000
// The engine's stacks double as they grow: large ones lie on huge pages.
static void* stack_alloc(std::size_t bytes);
static void stack_free(void* p);
#define YYMALLOC stack_alloc
#define YYFREE stack_free
using namespace zerl;
using namespace zerl::parser_detail;
static void yyerror(ParseContext* ctx, const char* msg);
}

%define api.pure full
%define api.push-pull push
%define api.value.type {std::int64_t}
%define api.token.prefix {TOK_}
// Reduce without the lookahead only in states that can do nothing else,
// so an error is found with the offending token in hand.
%define lr.default-reduction consistent
%define parse.error custom
%parse-param {zerl::parser_detail::ParseContext* ctx}

%token END 0
%token START_FORMULA START_SORTED START_QUERY
%token TRUE FALSE NOT AND OR IMPLIES EQUIV NORM TURNSTILE MU NU
%token AX EX AF AG EF EG A E X F G U R B O PI1 PI2
%token NEXT EVENTUALLY ALWAYS LCOAL RCOAL
%token LNBRACE RNBRACE LBRACK RBRACK LCBRACE RCBRACE LANGLE RANGLE GEQ
%token DOT COMMA COLON SEMICOLON SLASH PLUS ATSIGN INT NAME

// Loosest first: the long-scope forms (fixpoint bodies, coalition path
// operands), the binary operators, then the prefix forms.
%precedence LONG
%right NORM
%right EQUIV
%right IMPLIES
%left OR
%left AND
%precedence PREFIX

%%

start:
    START_FORMULA formula
  | START_SORTED sorted_formula { ctx->sorted_result = $2; }
  | START_QUERY query
  ;

formula: expr END { ctx->expr_result = $1; } ;

sorted_formula: sorted END { $$ = $1; } ;

query:
    sorted_list TURNSTILE sorted_formula { ctx->tbox_result = $1; ctx->sorted_result = $3; }
  | TURNSTILE sorted_formula { ctx->tbox_result = -1; ctx->sorted_result = $2; }
  | sorted_formula { ctx->tbox_result = -1; ctx->sorted_result = $1; }
  ;

sorted:
    INT COLON expr { $$ = ctx->sorted($1, $3); }
  | expr { $$ = ctx->sorted(0, $1); }
  ;

sorted_list:
    sorted { $$ = ctx->sorted_cons($1, -1); }
  | sorted SEMICOLON sorted_list { $$ = ctx->sorted_cons($1, $3); }
  ;

label: %empty { $$ = -1; } | NAME { $$ = $1; } ;

ints: %empty { $$ = -1; } | INT ints { $$ = ctx->int_cons($1, $2); } ;

ints_comma: INT { $$ = ctx->int_cons($1, -1); } | INT COMMA ints_comma { $$ = ctx->int_cons($1, $3); } ;

ints_comma_opt: %empty { $$ = -1; } | ints_comma { $$ = $1; } ;

names: NAME { $$ = ctx->name_cons($1, -1); } | NAME COMMA names { $$ = ctx->name_cons($1, $3); } ;

groups: %empty { $$ = -1; } | LNBRACE names RNBRACE groups { $$ = ctx->group_cons($2, $4); } ;

expr:
    NAME { $$ = ctx->name_expr($1); }
  | TRUE { $$ = ctx->put(TRUE()); }
  | FALSE { $$ = ctx->put(FALSE()); }
  | LNBRACE expr RNBRACE { $$ = $2; }
  | LNBRACE expr PLUS expr RNBRACE { $$ = ctx->put(CHC(ctx->take($2), ctx->take($4))); }
  | expr AND expr { $$ = ctx->put(AND(ctx->take($1), ctx->take($3))); }
  | expr OR expr { $$ = ctx->put(OR(ctx->take($1), ctx->take($3))); }
  | expr IMPLIES expr { $$ = ctx->put(IMP(ctx->take($1), ctx->take($3))); }
  | expr EQUIV expr { $$ = ctx->put(EQU(ctx->take($1), ctx->take($3))); }
  | expr NORM expr { $$ = ctx->put(NORM(ctx->take($1), ctx->take($3))); }
  | MU NAME DOT { ctx->bind($2); } expr %prec LONG
      { ctx->unbind($2); $$ = ctx->put(MU(ctx->name($2), ctx->take($5))); }
  | NU NAME DOT { ctx->bind($2); } expr %prec LONG
      { ctx->unbind($2); $$ = ctx->put(NU(ctx->name($2), ctx->take($5))); }
  | NOT expr %prec PREFIX { $$ = ctx->put(NOT(ctx->take($2))); }
  | O expr %prec PREFIX { $$ = ctx->put(ID(ctx->take($2))); }
  | PI1 expr %prec PREFIX { $$ = ctx->put(FUS(true, ctx->take($2))); }
  | PI2 expr %prec PREFIX { $$ = ctx->put(FUS(false, ctx->take($2))); }
  | ATSIGN NAME expr %prec PREFIX { $$ = ctx->put(AT(ctx->name($2), ctx->take($3))); }
  | EX expr %prec PREFIX { $$ = ctx->put(EX(kDefaultRole, ctx->take($2))); }
  | AX expr %prec PREFIX { $$ = ctx->put(AX(kDefaultRole, ctx->take($2))); }
  | AF expr %prec PREFIX { $$ = ctx->put(AF(ctx->take($2))); }
  | AG expr %prec PREFIX { $$ = ctx->put(AG(ctx->take($2))); }
  | EF expr %prec PREFIX { $$ = ctx->put(EF(ctx->take($2))); }
  | EG expr %prec PREFIX { $$ = ctx->put(EG(ctx->take($2))); }
  | LANGLE label RANGLE expr %prec PREFIX { $$ = ctx->put(EX(ctx->role($2), ctx->take($4))); }
  | LBRACK label RBRACK expr %prec PREFIX { $$ = ctx->put(AX(ctx->role($2), ctx->take($4))); }
  | LANGLE INT label RANGLE expr %prec PREFIX { $$ = ctx->put(MORETHAN($2, ctx->role($3), ctx->take($5))); }
  | LBRACK INT label RBRACK expr %prec PREFIX { $$ = ctx->put(MAXEXCEPT($2, ctx->role($3), ctx->take($5))); }
  | LCBRACE GEQ INT SLASH INT label RCBRACE expr %prec PREFIX
      { $$ = ctx->put(ATLEASTPROB(rational{$3, $5}, ctx->role($6), ctx->take($8))); }
  | LCBRACE LANGLE INT SLASH INT label RCBRACE NOT expr %prec PREFIX
      { $$ = ctx->put(LESSPROBFAIL(rational{$3, $5}, ctx->role($6), ctx->take($9))); }
  | LANGLE LCBRACE ints RCBRACE RANGLE expr %prec PREFIX { $$ = ctx->put(ALLOWS(ctx->agents($3), ctx->take($6))); }
  | LBRACK LCBRACE ints RCBRACE RBRACK expr %prec PREFIX { $$ = ctx->put(ENFORCES(ctx->agents($3), ctx->take($6))); }
  | LANGLE LCBRACE ints RCBRACE COMMA LCBRACE groups RCBRACE RANGLE expr %prec PREFIX
      { $$ = ctx->put(NALLOWS(ctx->agents($3), ctx->groups($7), ctx->take($10))); }
  | LBRACK LCBRACE ints RCBRACE COMMA LCBRACE groups RCBRACE RBRACK expr %prec PREFIX
      { $$ = ctx->put(NENFORCES(ctx->agents($3), ctx->groups($7), ctx->take($10))); }
  | A LNBRACE expr U expr RNBRACE
      { $$ = ctx->put(CTLSyntax.au(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | A LNBRACE expr R expr RNBRACE
      { $$ = ctx->put(CTLSyntax.ar(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | A LNBRACE expr B expr RNBRACE
      { $$ = ctx->put(CTLSyntax.ab(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | A LBRACK expr U expr RBRACK
      { $$ = ctx->put(CTLSyntax.au(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | A LBRACK expr R expr RBRACK
      { $$ = ctx->put(CTLSyntax.ar(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | A LBRACK expr B expr RBRACK
      { $$ = ctx->put(CTLSyntax.ab(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LNBRACE expr U expr RNBRACE
      { $$ = ctx->put(CTLSyntax.eu(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LNBRACE expr R expr RNBRACE
      { $$ = ctx->put(CTLSyntax.er(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LNBRACE expr B expr RNBRACE
      { $$ = ctx->put(CTLSyntax.eb(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LBRACK expr U expr RBRACK
      { $$ = ctx->put(CTLSyntax.eu(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LBRACK expr R expr RBRACK
      { $$ = ctx->put(CTLSyntax.er(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | E LBRACK expr B expr RBRACK
      { $$ = ctx->put(CTLSyntax.eb(std::string(kDefaultRole), ctx->take($3), ctx->take($5))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints RCBRACE RANGLE RANGLE ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints_comma_opt RANGLE RANGLE ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints RANGLE RANGLE expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints RANGLE RANGLE expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LANGLE LANGLE ints RANGLE RANGLE X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE ints RANGLE RANGLE ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($4), ctx->take($9))); }
  | LANGLE LANGLE LCBRACE ints_comma_opt RCBRACE RANGLE RANGLE ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($4), ctx->take($9))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints RCBRACE RCOAL ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LCOAL ints_comma_opt RCOAL expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints_comma_opt RCOAL expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints_comma_opt RCOAL expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints_comma_opt RCOAL X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints_comma_opt RCOAL NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints_comma_opt RCOAL F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints_comma_opt RCOAL EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints_comma_opt RCOAL G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints_comma_opt RCOAL ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints RCOAL expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints RCOAL expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($2), ctx->take($4), ctx->take($6))); }
  | LCOAL ints RCOAL X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($2), ctx->take($5))); }
  | LCOAL ints RCOAL ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($2), ctx->take($5))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.au(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ar(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ab(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ax(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.af(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LCOAL LCBRACE ints_comma_opt RCBRACE RCOAL ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ag(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eu(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.er(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eb(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints RCBRACE RBRACK RBRACK ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eu(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.er(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eb(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints_comma_opt RBRACK RBRACK ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eu(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints RBRACK RBRACK expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.er(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints RBRACK RBRACK expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eb(ctx->agents($3), ctx->take($6), ctx->take($8))); }
  | LBRACK LBRACK ints RBRACK RBRACK X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK ints RBRACK RBRACK ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($3), ctx->take($7))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK expr U expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eu(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK expr R expr %prec LONG
      { $$ = ctx->put(ATLSyntax.er(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK expr B expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eb(ctx->agents($4), ctx->take($8), ctx->take($10))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK X expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK NEXT expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ex(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK F expr %prec LONG
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK EVENTUALLY expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.ef(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK G expr %prec LONG
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($4), ctx->take($9))); }
  | LBRACK LBRACK LCBRACE ints_comma_opt RCBRACE RBRACK RBRACK ALWAYS expr %prec PREFIX
      { $$ = ctx->put(ATLSyntax.eg(ctx->agents($4), ctx->take($9))); }
  ;

%%

static void yyerror(ParseContext* ctx, const char* msg) { ctx->engine_error = msg; }

// A block starts with its size; null when there is no memory, which the
// engine reports as its stack exhausted.
static void* stack_alloc(std::size_t bytes) {
  constexpr std::size_t kHead = alignof(std::max_align_t);
  try {
    auto* p = static_cast<char*>(zeroed_memory::allocate(bytes + kHead));
    *reinterpret_cast<std::size_t*>(p) = bytes + kHead;
    return p + kHead;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

static void stack_free(void* p) {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - alignof(std::max_align_t);
  zeroed_memory::release(block, *reinterpret_cast<std::size_t*>(block));
}

namespace {

constexpr int kNoAction = 0;

// The action of a state on a token kind: > 0 shift to that state, < 0
// reduce by rule -action, 0 error.
int action_of(int state, int kind) {
  int n = yypact[state];
  if (!yypact_value_is_default(n)) {
    n += kind;
    if (0 <= n && n <= YYLAST && yycheck[n] == kind) {
      const int t = yytable[n];
      if (yytable_value_is_error(t)) return kNoAction;
      return t;
    }
  }
  return yydefact[state] ? -yydefact[state] : kNoAction;
}

// The one rule a state reduces by when it has no shift and no other
// reduction, else 0.
int single_reduction(int state) {
  int rule = 0;
  for (int k = 0; k < YYNTOKENS; ++k) {
    const int a = action_of(state, k);
    if (a > 0) return 0;
    if (a < 0) {
      if (rule && rule != -a) return 0;
      rule = -a;
    }
  }
  return rule;
}

// Reduces by rule on the state stack.
void reduce(std::vector<int>& stack, int rule) {
  stack.resize(stack.size() - static_cast<std::size_t>(yyr2[rule]));
  const int lhs = yyr1[rule] - YYNTOKENS;
  const int top = stack.back();
  const int g = yypgoto[lhs] + top;
  stack.push_back(0 <= g && g <= YYLAST && yycheck[g] == top ? yytable[g] : yydefgoto[lhs]);
}

}  // namespace

// The engine stops where the lookahead is refused. The error texts belong
// to the state reached by also making the reductions of states that reduce
// whatever follows, and those the lookahead selects: replay them on a copy.
static int yyreport_syntax_error(const yypcontext_t* yyctx, ParseContext* ctx) {
  const yypstate* ps = yyctx->yyps;
  std::vector<int> stack(ps->yyss, ps->yyssp + 1);
  ctx->first_token = stack.size() <= 2;
  const int kind = static_cast<int>(yyctx->yytoken);
  for (std::size_t guard = 0; guard < stack.size() + 1024; ++guard) {
    const int a = action_of(stack.back(), kind);
    int rule = a < 0 ? -a : 0;
    if (!rule) rule = single_reduction(stack.back());
    if (!rule || static_cast<std::size_t>(yyr2[rule]) >= stack.size()) break;
    reduce(stack, rule);
  }
  ctx->error_state = stack.back();
  return 0;
}

namespace zerl::parser_detail {

namespace {

constexpr int kTokenCodes[kTokenKinds] = {
    TOK_TRUE, TOK_FALSE, TOK_NOT, TOK_AND, TOK_OR, TOK_IMPLIES, TOK_EQUIV, TOK_NORM,
    TOK_TURNSTILE, TOK_MU, TOK_NU, TOK_AX, TOK_EX, TOK_AF, TOK_AG, TOK_EF, TOK_EG,
    TOK_A, TOK_E, TOK_X, TOK_F, TOK_G, TOK_U, TOK_R, TOK_B, TOK_O, TOK_PI1, TOK_PI2,
    TOK_NEXT, TOK_EVENTUALLY, TOK_ALWAYS, TOK_LCOAL, TOK_RCOAL,
    TOK_LNBRACE, TOK_RNBRACE, TOK_LBRACK, TOK_RBRACK, TOK_LCBRACE, TOK_RCBRACE,
    TOK_LANGLE, TOK_RANGLE, TOK_GEQ, TOK_DOT, TOK_COMMA, TOK_COLON, TOK_SEMICOLON,
    TOK_SLASH, TOK_PLUS, TOK_ATSIGN, TOK_INT, TOK_NAME, TOK_END};

struct PState {
  yypstate* ps = yypstate_new();
  ~PState() { yypstate_delete(ps); }
};

}  // namespace

int state_count() { return YYNSTATES; }

bool run(ParseContext& ctx, LexBuffer& buf, Entry entry) {
  PState st;
  if (!st.ps) throw OutOfMemory();
  const int start = entry == Entry::Formula ? TOK_START_FORMULA
                  : entry == Entry::SortedFormula ? TOK_START_SORTED
                                                   : TOK_START_QUERY;
  ctx.text = buf.text;
  YYSTYPE value = 0;
  int status = yypush_parse(st.ps, start, &value, &ctx);
  while (status == YYPUSH_MORE) {
    std::int64_t v = 0;
    const Token t = FormulaLexer::lex(buf, v);
    if (t == Token::NAME) v = buf.start_p.offset;
    value = v;
    status = yypush_parse(st.ps, kTokenCodes[static_cast<int>(t)], &value, &ctx);
  }
  if (status == 0) return true;
  if (status == 2) throw StackOverflow();
  return false;
}

}  // namespace zerl::parser_detail
