object qelDialogForm: TqelDialogForm
  Left = 0
  Top = 0
  Caption = ' '
  ClientHeight = 59
  ClientWidth = 115
  Color = clBtnFace
  KeyPreview = True
  AutoScroll = False
  PixelsPerInch = 96
  TextHeight = 13
end
