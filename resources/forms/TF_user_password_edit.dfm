object F_user_password_edit: TF_user_password_edit
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = '密码设置'
  ClientHeight = 177
  ClientWidth = 265
  Color = clBtnFace
  OldCreateOrder = False
  Position = poDesktopCenter
  OnClose = FormClose
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 24
    Top = 24
    Width = 60
    Height = 13
    Caption = '原密码：'
  end
  object Label2: TLabel
    Left = 24
    Top = 56
    Width = 60
    Height = 13
    Caption = '新密码：'
  end
  object Label3: TLabel
    Left = 24
    Top = 88
    Width = 60
    Height = 13
    Caption = '确认密码：'
  end
  object Edit1: TEdit
    Left = 96
    Top = 20
    Width = 145
    Height = 21
    PasswordChar = '#'
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 96
    Top = 52
    Width = 145
    Height = 21
    PasswordChar = '*'
    TabOrder = 1
  end
  object Edit3: TEdit
    Left = 96
    Top = 84
    Width = 145
    Height = 21
    PasswordChar = '*'
    TabOrder = 2
  end
  object BitBtn1: TBitBtn
    Left = 40
    Top = 128
    Width = 75
    Height = 25
    Caption = '确定'
    TabOrder = 3
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 144
    Top = 128
    Width = 75
    Height = 25
    Cancel = True
    Caption = '返回'
    TabOrder = 4
    OnClick = BitBtn2Click
  end
end
