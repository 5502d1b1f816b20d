/* Every resource, dialog, control, menu and command number of the program, in one place. The
 * code, the tools, the CMake files (cmake/ids.cmake reads the #define lines) and the resource
 * script all take their numbers from here, so this file stays plain #define lines that the
 * resource compiler, C++ and the CMake reader all understand: one name, one number per line,
 * no expressions. */
#ifndef PELMORA_RESOURCES_IDS_H
#define PELMORA_RESOURCES_IDS_H

/* Icon */
#define IDI_PROGRAM 101

/* Menu: the command bar's menu bar */
#define IDR_MENUBAR 102

/* Dialog templates */
#define IDD_ABOUT 103
#define IDD_CHOOSE_FONT 105
#define IDD_SEARCH 115
#define IDD_CHOOSE_SECTION 118

/* Bitmaps */
#define IDB_ABOUT_LOGO 113    /* 29 x 33, one bit per pixel */
#define IDB_TOOLBAR 114       /* six 16 x 16 button images in a strip */
#define IDB_KEYBOARD 119      /* the Search dialog's Hebrew keyboard, 154 x 95 */
#define IDB_MARKER_CLOSED 201 /* outline markers: a closed group, an open group, a page */
#define IDB_MARKER_OPEN 202
#define IDB_MARKER_PAGE 203

/* Stored content (RCDATA): article n is IDR_ARTICLE_BASE + n, the section index is
 * IDR_SECTION_INDEX. LoadArticle takes INDEX_ARTICLE_NUMBER for the index, whose id is that
 * number plus the base. */
#define ARTICLE_COUNT 18
#define IDR_ARTICLE_BASE 1000
#define IDR_FIRST_ARTICLE 1001
#define IDR_LAST_ARTICLE 1018
#define IDR_SECTION_INDEX 32767
#define INDEX_ARTICLE_NUMBER 31767

/* Commands (WM_COMMAND wParam) of the menu, the tool buttons and other programs */
#define IDM_CHOOSE_SECTION 107 /* in no menu: a second number for Choose Section */
#define IDM_NEXT_ARTICLE 109
#define IDM_PREVIOUS_ARTICLE 110
#define IDM_SEARCH 116
#define IDM_SEARCH_AGAIN 117
#define IDM_CHOOSE_ARTICLE 119 /* "Choose Article" and "Index": opens Choose Section */
#define IDM_REVERSE 122
#define IDM_BOOKMARK 123
#define IDM_CHECK_FOR_UPDATES 129
#define IDM_ABOUT 40004
#define IDM_EXIT 40005
#define IDM_FONT 40006
/* Reading comfort, in no menu: keys only (and other programs) */
#define IDM_ZOOM_IN 40020    /* the next larger size Choose Font offers */
#define IDM_ZOOM_OUT 40021   /* the next smaller one */
#define IDM_ZOOM_RESET 40022 /* back to the default size */
#define IDM_POINTS 40023     /* vowel points and dagesh hidden or shown in the reader */
/* In no menu: a key only (Ctrl+Shift+N), and a script's command */
#define IDM_THEME 40030 /* night colours on and off */

/* Message from any sender: close the program with its settings saved */
#define MSG_CLOSE_PROGRAM 1023

/* Control ids */
#define IDC_STATIC (-1)
#define IDC_COMMAND_BAR 1
/* Choose Font */
#define IDC_FACE_LIST 1001
#define IDC_PREVIEW 1002
#define IDC_BASE_224 1004
#define IDC_BASE_1488 1005
#define IDC_SIZE_LIST 1006
#define IDC_BASE_128 1015
/* Search */
#define IDC_SEARCH_EDIT 1013
/* About */
#define IDC_MAKER_LINK 1025

#endif
