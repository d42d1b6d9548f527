object F_load: TF_load
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = '系统登录'
  ClientHeight = 172
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object Label1: TLabel
    Left = 40
    Top = 28
    Width = 36
    Height = 12
    Caption = '操作员'
  end
  object Label2: TLabel
    Left = 40
    Top = 64
    Width = 36
    Height = 12
    Caption = '密  码'
  end
  object Label3: TLabel
    Left = 88
    Top = 92
    Width = 96
    Height = 12
    Caption = '注：初始密码为空'
  end
  object ComboBox1: TComboBox
    Left = 88
    Top = 24
    Width = 170
    Height = 20
    Style = csDropDownList
    ItemHeight = 12
    TabOrder = 0
    OnChange = ComboBox1Change
    Items.Strings = (
      '超级用户')
  end
  object Edit1: TEdit
    Left = 88
    Top = 60
    Width = 170
    Height = 20
    PasswordChar = '#'
    TabOrder = 1
    OnKeyDown = Edit1KeyDown
  end
  object BitBtn1: TBitBtn
    Left = 64
    Top = 124
    Width = 75
    Height = 25
    Caption = '确定'
    TabOrder = 2
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 164
    Top = 124
    Width = 75
    Height = 25
    Caption = '退出'
    TabOrder = 3
    OnClick = BitBtn2Click
  end
end
