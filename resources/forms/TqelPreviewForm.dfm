object qelPreviewForm: TqelPreviewForm
  Left = 0
  Top = 0
  Caption = 'Preview'
  ClientHeight = 584
  ClientWidth = 803
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  PopupMenu = RightMenu
  Position = poScreenCenter
  ShowHint = True
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnMouseWheel = FormMouseWheel
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar: TToolBar
    Left = 0
    Top = 0
    Width = 803
    Height = 27
    AutoSize = True
    BorderWidth = 2
    ButtonHeight = 23
    EdgeBorders = []
    Flat = True
    TabOrder = 0
    Wrapable = False
    object PrintB: TToolButton
      Left = 0
      Top = 0
      ImageIndex = 2
      OnClick = PrintBClick
    end
    object OpenB: TToolButton
      Left = 23
      Top = 0
      ImageIndex = 0
      OnClick = OpenBClick
    end
    object SaveB: TToolButton
      Left = 46
      Top = 0
      ImageIndex = 1
      OnClick = SaveBClick
    end
    object ExportB: TToolButton
      Left = 69
      Top = 0
      ImageIndex = 3
      DropdownMenu = ExportPopup
      Style = tbsDropDown
    end
    object PdfB: TToolButton
      Left = 105
      Top = 0
      ImageIndex = 24
    end
    object EmailB: TToolButton
      Left = 128
      Top = 0
      ImageIndex = 23
    end
    object FindB: TToolButton
      Left = 151
      Top = 0
      ImageIndex = 4
      OnClick = FindBClick
    end
    object Sep1: TToolButton
      Left = 174
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object ZoomPlusB: TToolButton
      Left = 182
      Top = 0
      ImageIndex = 15
      OnClick = ZoomPlusBClick
    end
    object Sep3: TqelTBPanel
      Left = 205
      Top = 0
      Width = 66
      Height = 23
      object ZoomCB: TqelComboBox
        Left = 4
        Top = 1
        Width = 60
        Height = 21
        DropDownCount = 8
        ListWidth = 100
        TabOrder = 0
        OnClick = ZoomCBClick
        OnKeyDown = ZoomCBKeyDown
      end
    end
    object ZoomMinusB: TToolButton
      Left = 261
      Top = 0
      ImageIndex = 16
      OnClick = ZoomMinusBClick
    end
    object FullScreenBtn: TToolButton
      Left = 284
      Top = 0
      ImageIndex = 22
      OnClick = FullScreenBtnClick
    end
    object Sep2: TToolButton
      Left = 307
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object OutlineB: TToolButton
      Left = 315
      Top = 0
      ImageIndex = 12
      AllowAllUp = True
      Grouped = True
      Style = tbsCheck
      OnClick = OutlineBClick
    end
    object ThumbB: TToolButton
      Left = 338
      Top = 0
      ImageIndex = 5
      AllowAllUp = True
      Grouped = True
      Style = tbsCheck
      OnClick = ThumbBClick
    end
    object PageSettingsB: TToolButton
      Left = 361
      Top = 0
      ImageIndex = 7
      OnClick = PageSettingsBClick
    end
    object DesignerB: TToolButton
      Left = 384
      Top = 0
      ImageIndex = 21
      OnClick = DesignerBClick
      OnMouseUp = DesignerBMouseUp
    end
    object Sep5: TToolButton
      Left = 407
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object FirstB: TToolButton
      Left = 415
      Top = 0
      ImageIndex = 8
      OnClick = FirstBClick
    end
    object PriorB: TToolButton
      Left = 438
      Top = 0
      ImageIndex = 9
      OnClick = PriorBClick
    end
    object Sep4: TqelTBPanel
      Left = 461
      Top = 0
      Width = 47
      Height = 23
      object PageE: TEdit
        Left = 4
        Top = 4
        Width = 39
        Height = 15
        BorderStyle = bsNone
        TabOrder = 0
        OnKeyDown = PageEKeyDown
      end
    end
    object NextB: TToolButton
      Left = 508
      Top = 0
      ImageIndex = 10
      OnClick = NextBClick
    end
    object LastB: TToolButton
      Left = 531
      Top = 0
      ImageIndex = 11
      OnClick = LastBClick
    end
    object qeTBPanel1: TqelTBPanel
      Left = 554
      Top = 0
      Width = 35
      Height = 23
    end
    object CancelPanel: TqelTBPanel
      Left = 589
      Top = 0
      Width = 68
      Height = 23
      object CancelB: TSpeedButton
        Left = 0
        Top = 0
        Width = 68
        Height = 23
        Caption = 'Close'
        Flat = True
        OnClick = CancelBClick
      end
    end
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 565
    Width = 803
    Height = 19
    Panels = <
      item
        Width = 200
      end
      item
        Width = 50
      end>
    SimplePanel = False
  end
  object ExportPopup: TPopupMenu
  end
  object HiddenMenu: TPopupMenu
    object Showtemplate1: TMenuItem
      Caption = 'Show template'
      OnClick = Showtemplate1Click
    end
  end
  object RightMenu: TPopupMenu
    object CollapseMI: TMenuItem
      Caption = 'Collapse all'
      ImageIndex = 13
      OnClick = CollapseMIClick
    end
    object ExpandMI: TMenuItem
      Caption = 'Expand all'
      ImageIndex = 14
      OnClick = ExpandMIClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
  end
end
