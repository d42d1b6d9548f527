object DBGridWubSimpleFilterDialog: TDBGridWubSimpleFilterDialog
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Custom filter'
  ClientHeight = 218
  ClientWidth = 410
  Color = clBtnFace
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 6
    Top = 7
    Width = 98
    Height = 13
    Caption = 'Show records where:'
  end
  object Bevel1: TBevel
    Left = 4
    Top = 27
    Width = 399
    Height = 8
    Shape = bsTopLine
  end
  object Label2: TLabel
    Left = 6
    Top = 131
    Width = 199
    Height = 13
    Caption = 'Use '#39'_'#39' to represent any single character'
  end
  object Label3: TLabel
    Left = 6
    Top = 151
    Width = 220
    Height = 13
    Caption = 'Use '#39'%'#39' to represent any series of characters'
  end
  object ComboBox1: TComboBox
    Left = 8
    Top = 39
    Width = 191
    Height = 21
    Style = csDropDownList
    TabOrder = 0
  end
  object Edit1: TEdit
    Left = 207
    Top = 39
    Width = 191
    Height = 21
    TabOrder = 1
    Visible = False
  end
  object rbAnd: TRadioButton
    Left = 38
    Top = 69
    Width = 60
    Height = 17
    Caption = '&And'
    Checked = True
    TabOrder = 3
    TabStop = True
  end
  object rbOr: TRadioButton
    Left = 105
    Top = 69
    Width = 60
    Height = 17
    Caption = '&Or'
    TabOrder = 4
  end
  object ComboBox2: TComboBox
    Left = 8
    Top = 92
    Width = 191
    Height = 21
    Style = csDropDownList
    TabOrder = 5
  end
  object Edit2: TEdit
    Left = 207
    Top = 92
    Width = 191
    Height = 21
    TabOrder = 6
    Visible = False
  end
  object bOk: TButton
    Left = 237
    Top = 188
    Width = 78
    Height = 22
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 8
  end
  object bCancel: TButton
    Left = 323
    Top = 188
    Width = 78
    Height = 22
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 9
  end
  object DBComboBoxWub1: TDBComboBoxWub
    Left = 207
    Top = 39
    Width = 191
    Height = 21
    DropDownBox.Rows = 17
    DropDownBox.Sizable = True
    TabOrder = 2
    Visible = False
    OnChange = DBComboBoxWub1Change
  end
  object DBComboBoxWub2: TDBComboBoxWub
    Left = 207
    Top = 92
    Width = 191
    Height = 21
    DropDownBox.Rows = 17
    DropDownBox.Sizable = True
    TabOrder = 7
    Visible = False
    OnChange = DBComboBoxWub1Change
  end
  object DBDateTimeEditWub1: TDBDateTimeEditWub
    Left = 207
    Top = 39
    Width = 191
    Height = 21
    Kind = dtkDateWub
    TabOrder = 12
    Visible = False
  end
  object DBDateTimeEditWub2: TDBDateTimeEditWub
    Left = 207
    Top = 92
    Width = 191
    Height = 21
    Kind = dtkDateWub
    TabOrder = 13
    Visible = False
  end
  object DBNumberEditWub1: TDBNumberEditWub
    Left = 207
    Top = 39
    Width = 191
    Height = 21
    TabOrder = 10
    Visible = False
  end
  object DBNumberEditWub2: TDBNumberEditWub
    Left = 207
    Top = 92
    Width = 191
    Height = 21
    TabOrder = 11
    Visible = False
  end
end
