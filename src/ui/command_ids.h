// The command ids of the main window: toolbar buttons, pop-up menu items and the commands other
// windows send it. One name each; the controls that report to the main window have their own ids in
// main_window_win32.h. Portable; window thread.
#pragma once

#include <cstdint>

namespace sextant {

// Toolbar buttons and their menu twins.
constexpr int32_t CMD_STEP = 101;
constexpr int32_t CMD_OVER = 102;
constexpr int32_t CMD_OUT = 103;
constexpr int32_t CMD_AUTO = 104;
constexpr int32_t CMD_RUN = 105;
constexpr int32_t CMD_HALT = 106;
constexpr int32_t CMD_MINI = 107;
constexpr int32_t CMD_FREE = 108;
constexpr int32_t CMD_TOOLS = 109;
constexpr int32_t CMD_FILE = 110;
constexpr int32_t CMD_RESTART = 111;
constexpr int32_t CMD_ATTACH = 112;
constexpr int32_t CMD_KILL = 113;
constexpr int32_t CMD_NOTES = 114;
constexpr int32_t CMD_LASTEXES = 115;
constexpr int32_t CMD_FASTRUN = 116;
constexpr int32_t CMD_EXEMOD = 117;
constexpr int32_t CMD_BOTTOM = 118;
constexpr int32_t CMD_TOP = 119;
constexpr int32_t CMD_UPDATE = 128;
constexpr int32_t CMD_ENLARGESOURCE = 130;
constexpr int32_t CMD_ENLARGETREES = 131;
constexpr int32_t CMD_ENLARGEMEMORY = 132;
constexpr int32_t CMD_COLLAPSE = 133;
constexpr int32_t CMD_EXPAND = 134;
constexpr int32_t CMD_FINDUP = 135;    // sent by the find box
constexpr int32_t CMD_FINDDOWN = 136;  // sent by the find box

// The source-pane menu.
constexpr int32_t CMD_BRKSET = 500;
constexpr int32_t CMD_BRKTEMPO = 501;
constexpr int32_t CMD_BRKMANAGE = 502;
constexpr int32_t CMD_CURSOR = 503;
constexpr int32_t CMD_FINDTEXT = 504;
constexpr int32_t CMD_BMKTOGGLE = 505;
constexpr int32_t CMD_BMKNEXT = 506;
constexpr int32_t CMD_BMKPREV = 507;
constexpr int32_t CMD_NOTESADD = 508;
constexpr int32_t CMD_GOTOLINE = 509;
constexpr int32_t CMD_SHOWVAR = 510;
constexpr int32_t CMD_WATCHCARET = 511;
constexpr int32_t CMD_NOACCESS = 512;
constexpr int32_t CMD_FOCUSLINES = 513;
constexpr int32_t CMD_LINEADR = 514;
constexpr int32_t CMD_BRKENABLE = 515;
constexpr int32_t CMD_AUTOMULTI = 516;
constexpr int32_t CMD_ASMLINE = 517;
constexpr int32_t CMD_ASMPROCLINE = 518;
constexpr int32_t CMD_REGISTERS = 519;
constexpr int32_t CMD_BRKCOUNTER = 520;
constexpr int32_t CMD_BRKCHANGECOUNTER = 521;
constexpr int32_t CMD_BRKRESETCOUNTER = 522;

// The procedure/variable tree's menu.
constexpr int32_t CMD_VARDUMP = 530;
constexpr int32_t CMD_VAREDIT = 531;
constexpr int32_t CMD_BRKV = 532;
constexpr int32_t CMD_INDEXSEL = 533;
constexpr int32_t CMD_STRINGSH = 534;
constexpr int32_t CMD_SHWEXP = 535;
constexpr int32_t CMD_WATCHSET = 536;
constexpr int32_t CMD_WATCHSETTRACE = 537;
constexpr int32_t CMD_ZSTRINGBYTE = 538;
constexpr int32_t CMD_LOCCALL = 539;
constexpr int32_t CMD_LISTALL = 540;
constexpr int32_t CMD_LISTSEL = 541;
constexpr int32_t CMD_BACKTRACK = 542;
constexpr int32_t CMD_CHAINING = 543;
constexpr int32_t CMD_CHARSH = 544;
constexpr int32_t CMD_COPYALL = 545;
constexpr int32_t CMD_COPYSEL = 546;
constexpr int32_t CMD_PTDUMP = 547;
constexpr int32_t CMD_FINDANY = 548;
constexpr int32_t CMD_INDEXVAR = 1500;  // 1500..1504: the variable for index 1..5
constexpr int32_t CMD_ARRAYASSIGN = 1510;
constexpr int32_t CMD_ARRAYRESET = 1511;

// The procedure tree's menu (CMD_PROCLOC and CMD_ASMPROC are in the variable tree's too).
constexpr int32_t CMD_FOLLOWALL = 550;
constexpr int32_t CMD_FOLLOWNONE = 551;
constexpr int32_t CMD_PROCSORT = 552;
constexpr int32_t CMD_ASMPROC = 553;
constexpr int32_t CMD_PROCLOC = 561;

// The thread tree's menu.
constexpr int32_t CMD_THREADNEXT = 560;
constexpr int32_t CMD_THREADKILL = 562;
constexpr int32_t CMD_THREADEXECLINE = 563;
constexpr int32_t CMD_THREADCREATELINE = 564;
constexpr int32_t CMD_THREADLIST = 565;
constexpr int32_t CMD_THREADPROCVAR = 566;
constexpr int32_t CMD_THREADPROCSRC = 567;
constexpr int32_t CMD_THREADBACKTRACK = 568;
constexpr int32_t CMD_THREADCHAINING = 569;
constexpr int32_t CMD_THREADEXPAND = 570;
constexpr int32_t CMD_THREADCOLLAPSE = 571;
constexpr int32_t CMD_THREADPROCADR = 572;

// The tools menu.
constexpr int32_t CMD_SETTINGS = 580;
constexpr int32_t CMD_HELP = 581;
constexpr int32_t CMD_PROCESSLIST = 582;
constexpr int32_t CMD_ABOUT = 583;
constexpr int32_t CMD_IDE = 584;
constexpr int32_t CMD_QUICKEDIT = 585;
constexpr int32_t CMD_COMPILE = 586;
constexpr int32_t CMD_WINMESSAGE = 587;
constexpr int32_t CMD_BINDECHEX = 588;
constexpr int32_t CMD_COPYNOTES = 589;
constexpr int32_t CMD_LOGDELETE = 590;
constexpr int32_t CMD_LOGSHOW = 591;
constexpr int32_t CMD_ENUMLIST = 592;
constexpr int32_t CMD_COMPINFO = 593;
constexpr int32_t CMD_JIT = 594;
constexpr int32_t CMD_DLLLIST = 596;
constexpr int32_t CMD_LOGHIDE = 597;
constexpr int32_t CMD_SHORTCUTLIST = 598;
constexpr int32_t CMD_FASTTIMER = 599;

// The watched-variable tree's menu.
constexpr int32_t CMD_WATCHSHOW = 620;
constexpr int32_t CMD_WATCHDUMP = 621;
constexpr int32_t CMD_WATCHDEL = 622;
constexpr int32_t CMD_WATCHSWITCH = 623;  // 623..626: switch watch 1..4
constexpr int32_t CMD_WATCHSTRING = 627;
constexpr int32_t CMD_WATCHSHWEXP = 628;
constexpr int32_t CMD_WATCHEDIT = 629;
constexpr int32_t CMD_WATCHTRACE = 630;
constexpr int32_t CMD_WATCHTRACENONE = 631;
constexpr int32_t CMD_WATCHDELALL = 632;

// The menu of the recent executables.
constexpr int32_t CMD_LASTEXE = 1200;  // 1200..1209: one per recent executable

}  // namespace sextant
