object qelSearchDialog: TqelSearchDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Find Text'
  ClientHeight = 165
  ClientWidth = 329
  Color = clBtnFace
  KeyPreview = True
  Position = poScreenCenter
  OnCreate = FormCreate
  OnShow = FormShow
  OnHide = FormHide
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object ReplacePanel: TPanel
    Left = 0
    Top = 45
    Width = 329
    Height = 45
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
    Visible = False
    object ReplaceL: TLabel
      Left = 8
      Top = 4
      Width = 62
      Height = 13
      Caption = 'Replace with'
    end
    object ReplaceE: TEdit
      Left = 8
      Top = 20
      Width = 313
      Height = 21
      TabOrder = 0
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 0
    Width = 329
    Height = 45
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object TextL: TLabel
      Left = 8
      Top = 4
      Width = 63
      Height = 13
      Caption = 'Text to find:'
    end
    object TextE: TEdit
      Left = 8
      Top = 20
      Width = 313
      Height = 21
      TabOrder = 0
    end
  end
  object Panel3: TPanel
    Left = 0
    Top = 45
    Width = 329
    Height = 120
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 2
    object SearchL: TGroupBox
      Left = 8
      Top = 4
      Width = 313
      Height = 65
      Caption = 'Search options'
      TabOrder = 0
      object TopCB: TCheckBox
        Left = 8
        Top = 18
        Width = 297
        Height = 17
        Caption = 'Search from beginning'
        TabOrder = 0
      end
      object CaseCB: TCheckBox
        Left = 8
        Top = 40
        Width = 297
        Height = 17
        Caption = 'Case sensitive'
        TabOrder = 1
      end
    end
    object OkB: TButton
      Left = 164
      Top = 84
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 1
    end
    object CancelB: TButton
      Left = 246
      Top = 84
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
      TabOrder = 2
    end
  end
end
