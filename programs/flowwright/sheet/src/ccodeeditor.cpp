/*
 * Sets up the Java code editor by handing its base class the word lists and resources, and adds no
 * other behaviour.
 */
#include <flowwrightsheet/ccodeeditor.h>

#include "codeeditor_p.h"

namespace flowwright {
namespace {

// Besides Java's keywords this holds type names such as Integer and String; each word has a space
// on both sides.
constexpr char kJavaKeywords[] =
    " int short long double float char boolean byte  Integer String Double Float Boolean Byte  void new this try "
    "catch throw throws return  switch case break default const import package include  class public private "
    "protected static  if else for while do goto continue  abstract interface extends final finally implements "
    "instanceof native super synchronized transient volatile ";
constexpr char kJavaConstants[] = " false true null ";

} // namespace

IMPLEMENT_DYNAMIC(CCodeEditor, suite::CCodeEditorBase)

CCodeEditor::CCodeEditor() : CCodeEditorBase(kJavaKeywords, kJavaConstants, kCodeEditorResources) {}

CCodeEditor::~CCodeEditor() = default;

} // namespace flowwright
