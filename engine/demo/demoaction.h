// The demo-action type table: the 21 kinds of scripted demo events, each
// with its name and, once the demo editors register them at module load,
// a function that creates an action and one that opens its editor dialog.
// Registration happens during static initialisation; afterwards the table
// is only read, from the main thread.
#pragma once

class CBaseDemoAction;
class CBaseActionEditDialog;
class CDemoEditorPanel;

enum { NUM_DEMO_ACTIONS = 21 };

using DEMOACTIONFACTORY_FUNC = CBaseDemoAction *(*)();
using DEMOACTIONEDIT_FUNC = CBaseActionEditDialog *(*)(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction,
                                                       bool bNewAction);

class CBaseDemoAction {
public:
  virtual ~CBaseDemoAction() = default;
  // The action's row in the type table.
  virtual int GetType() const = 0;

  // Store the function in the type's row; a type outside 0..20 is reported
  // and nothing is stored.
  static void AddFactory(int nType, DEMOACTIONFACTORY_FUNC pFunc);
  static void AddEditorFactory(int nType, DEMOACTIONEDIT_FUNC pFunc);

  // The type's registered functions; null outside 0..20 or when none.
  static DEMOACTIONFACTORY_FUNC GetFactory(int nType);
  static DEMOACTIONEDIT_FUNC GetEditorFactory(int nType);
  // The type's fixed name; "Unknown" outside 0..20.
  static const char *NameForType(int nType);
};
