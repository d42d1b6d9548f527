object DBGridWubFindDlg: TDBGridWubFindDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = '查找字符'
  ClientHeight = 138
  ClientWidth = 466
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  KeyPreview = True
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 12
  object Label1: TLabel
    Left = 9
    Top = 11
    Width = 54
    Height = 12
    Caption = '查找内容&n'
    FocusControl = cbText
  end
  object Label2: TLabel
    Left = 9
    Top = 32
    Width = 54
    Height = 12
    Caption = '查找范围&i'
    FocusControl = cbFindIn
  end
  object cbMatchType: TLabel
    Left = 9
    Top = 54
    Width = 42
    Height = 12
    Caption = '大小写&h'
    FocusControl = cbMatchinType
  end
  object Label3: TLabel
    Left = 9
    Top = 76
    Width = 30
    Height = 12
    Caption = '查找&r'
    FocusControl = cbFindDirection
  end
  object Label4: TLabel
    Left = 9
    Top = 118
    Width = 30
    Height = 12
    Caption = '查看:'
    FocusControl = dbcTreeFindRange
  end
  object cbText: TDBComboBoxWub
    Left = 81
    Top = 8
    Width = 292
    Height = 20
    DropDownBox.Rows = 17
    DropDownBox.Sizable = True
    TabOrder = 0
    OnChange = cbTextChange
  end
  object cbFindIn: TDBComboBoxWub
    Left = 81
    Top = 30
    Width = 177
    Height = 20
    DropDownBox.Rows = 17
    DropDownBox.Sizable = True
    TabOrder = 1
    OnChange = cbFindInChange
  end
  object cbMatchinType: TDBComboBoxWub
    Left = 81
    Top = 51
    Width = 133
    Height = 20
    Items.Strings = (
      '字符串的任意位置'
      '整个字符串'
      '字符串的头位置')
    KeyItems.Strings = (
      'From any part of field'
      'Whole field'
      'From beging of field')
    TabOrder = 2
  end
  object cbFindDirection: TDBComboBoxWub
    Left = 81
    Top = 73
    Width = 133
    Height = 20
    Items.Strings = (
      '向上'
      '向下'
      '全部')
    KeyItems.Strings = (
      'Up'
      'Down'
      'All')
    TabOrder = 3
    OnChange = cbTextChange
  end
  object cbCharCase: TDBCheckBoxWub
    Left = 81
    Top = 97
    Width = 133
    Height = 13
    Caption = '忽略大小写&C'
    State = cbChecked
    TabOrder = 4
  end
  object cbUseFormat: TDBCheckBoxWub
    Left = 240
    Top = 97
    Width = 133
    Height = 13
    Caption = '忽略格式&o'
    TabOrder = 5
  end
  object bFind: TButton
    Left = 381
    Top = 8
    Width = 76
    Height = 22
    Caption = '下一个&F'
    TabOrder = 6
    OnClick = bFindClick
  end
  object bCancel: TButton
    Left = 381
    Top = 34
    Width = 76
    Height = 20
    Cancel = True
    Caption = '关闭'
    ModalResult = 2
    TabOrder = 7
    OnClick = bCancelClick
  end
  object dbcTreeFindRange: TDBComboBoxWub
    Left = 81
    Top = 114
    Width = 134
    Height = 20
    Items.Strings = (
      '所有节点'
      '展开的节点'
      '同等级节点'
      '当前节点')
    KeyItems.Strings = (
      'In all nodes'
      'In expanded nodes'
      'In current level'
      'In current node')
    TabOrder = 8
    OnChange = cbTextChange
  end
end
