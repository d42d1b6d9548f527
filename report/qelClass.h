#pragma once
// The report object model, every family of it: include the family header a source uses
// (qelClassComponents.h, qelClassDataSets.h, qelClassBands.h, ...) rather than this one, so that a
// change to one family rebuilds only what uses it.

#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassStyles.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassSubreport.h"
#include "report/qelClassDialogPage.h"
